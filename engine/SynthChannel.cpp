/*
 * Keeps a channel's pool of voices and its parameters, and drives rendering in runs of frames.
 * Voices live in one of two intrusive doubly linked lists: the free list, or the active list with
 * the newest voice at its head and the oldest at its tail. A per-note table maps held keys to
 * voices. Events may be pushed from any thread into a queue, guarded by an optional lock hook;
 * beginBlock sorts them by frame, and renderFrames dispatches them while cutting the block into
 * runs. Parameters keep a normalised target, a per-frame ramp and plain values.
 * buildParameterTable must run before any parameter call, because every list is sized there.
 */
#include "SynthChannel.h"

#include <algorithm>

namespace SynthBase
{

// Ramp lengths are counted in frames at this rate, so a ramp's seconds become frames at the
// nominal rate.
Channel::Channel(double rate)
    : nominalRate(rate)
    , inverseNominalRate(1.0 / rate)
    , rampClockRate((float)rate)
{
}

Channel::~Channel() = default;

void Channel::setLockHook(LockHook hook, void* context)
{
    lockHook = hook;
    lockContext = context;
}

// With no hook set, locking does nothing.
void Channel::lock(bool shouldLock)
{
    if (lockHook != nullptr)
        lockHook(shouldLock, lockContext);
}

//==============================================================================
// Voice lists

void Channel::addVoice(std::unique_ptr<Voice> voice)
{
    // The pool owns the voice; the lists only link to it, and a new voice starts out free.
    voice->channel = this;
    pushFreeHead(voice.get());
    pool.push_back(std::move(voice));
}

void Channel::pushFreeHead(Voice* voice)
{
    voice->inFreeList = true;
    voice->previous = nullptr;
    voice->next = freeHead;
    if (freeHead != nullptr)
        freeHead->previous = voice;
    freeHead = voice;
}

Voice* Channel::popFreeHead()
{
    Voice* voice = freeHead;
    if (voice == nullptr)
        return nullptr;
    freeHead = voice->next;
    if (freeHead != nullptr)
        freeHead->previous = nullptr;
    voice->next = voice->previous = nullptr;
    return voice;
}

// Pushing at the head keeps the active list ordered newest to oldest. The tail is set only when
// the list was empty.
void Channel::pushActiveHead(Voice* voice)
{
    voice->inFreeList = false;
    voice->previous = nullptr;
    voice->next = activeHead;
    if (activeHead != nullptr)
        activeHead->previous = voice;
    activeHead = voice;
    if (activeTail == nullptr)
        activeTail = voice;
}

// Removes the voice in constant time, moving the head or tail when the voice sits at an end.
void Channel::unlinkActive(Voice* voice)
{
    if (voice->previous != nullptr)
        voice->previous->next = voice->next;
    else
        activeHead = voice->next;
    if (voice->next != nullptr)
        voice->next->previous = voice->previous;
    else
        activeTail = voice->previous;
    voice->next = voice->previous = nullptr;
}

// Counts by walking the list, so this is linear in the number of voices.
int Channel::getActiveVoiceCount() const
{
    int count = 0;
    for (auto* voice = activeHead; voice != nullptr; voice = voice->next)
        ++count;
    return count;
}

int Channel::getFreeVoiceCount() const
{
    int count = 0;
    for (auto* voice = freeHead; voice != nullptr; voice = voice->next)
        ++count;
    return count;
}

Voice* Channel::getVoiceForNoteSlot(int note) const
{
    return (note >= 0 && note < noteSlots) ? voiceByNote[(size_t)note] : nullptr;
}

//==============================================================================
// Allocation and release

Voice* Channel::getVoiceForNote(int note)
{
    if (note < 0 || note >= noteSlots)
        return nullptr;
    // A key pressed again while its voice is still mapped reuses that voice instead of taking
    // another.
    if (auto* held = voiceByNote[(size_t)note])
        return held;

    Voice* voice = popFreeHead();
    bool stolen = false;
    if (voice == nullptr)
    {
        // Steal the oldest voice in its release; if every key is held, the oldest voice of all.
        for (auto* candidate = activeHead; candidate != nullptr; candidate = candidate->next)
            if (!candidate->isKeyDown())
                voice = candidate;
        if (voice == nullptr)
            voice = activeTail;
        if (voice == nullptr)
            return nullptr;
        stolen = true;
        unlinkActive(voice);
    }

    pushActiveHead(voice);
    voiceByNote[(size_t)note] = voice;

    // The stolen voice still belonged to a held key. That key's table entry is cleared so a later
    // note-off for it cannot release the new note.
    if (stolen && voice->note != note && voice->isKeyDown())
    {
        const auto previousNote = (size_t)voice->note;
        if (auto* previous = voiceByNote[previousNote]; previous != nullptr && previous->isKeyDown())
            previous->stopNote();
        if (voice->isSustainPedalDown())
            voice->stopNote();
        voiceByNote[previousNote] = nullptr;
    }

    // Set only after the old note number has been used above.
    voice->note = note;
    return voice;
}

Voice* Channel::takeVoiceForRelease(int note)
{
    if (note < 0 || note >= noteSlots)
        return nullptr;
    // The entry is cleared even when the pedal is down. In that case the voice keeps sounding, no
    // longer reachable by note, until setSustainPedal releases it when the pedal lifts.
    Voice* voice = voiceByNote[(size_t)note];
    voiceByNote[(size_t)note] = nullptr;
    if (voice == nullptr || voice->isSustainPedalDown())
        return nullptr;
    return voice;
}

// index counts only voices whose key is down, newest first; for example, index 1 skips the first
// held voice from the head.
Voice* Channel::getHeldVoice(int index)
{
    for (auto* voice = activeHead; voice != nullptr; voice = voice->next)
    {
        if (!voice->isKeyDown())
            continue;
        if (index == 0)
            return voice;
        --index;
    }
    return nullptr;
}

void Channel::setSustainPedal(float value)
{
    sustainPedal = value;
    // Values above 0.5 only store the pedal; 0.5 and below release the voices the pedal was
    // keeping.
    if (value > 0.5f)
        return;

    for (auto* voice = activeHead; voice != nullptr; voice = voice->next)
    {
        if (!voice->isKeyDown())
            continue;
        if (voiceByNote[(size_t)voice->note] != nullptr)
        {
            // The key is still down: release the duplicates that the pedal kept alive.
            for (auto* other = activeHead; other != nullptr; other = other->next)
                if (other != voice && other->note == voice->note)
                    other->stopNote();
        }
        else
        {
            // No table entry means the key was let go while the pedal held the voice, so the voice
            // is released now.
            voice->stopNote();
        }
    }
}

// With the pedal down, takeVoiceForRelease returns null, but it still unmaps every note, leaving
// the voices to be released when the pedal lifts.
void Channel::releaseAllKeys()
{
    for (int note = 0; note < noteSlots; ++note)
        if (voiceByNote[(size_t)note] != nullptr)
            if (auto* voice = takeVoiceForRelease(note))
                voice->stopNote();
}

void Channel::silenceAllVoices()
{
    // Terminates because each pass moves the current head to the free list.
    while (auto* voice = activeHead)
    {
        // Released first so that no voice sits in the free list with its key down.
        voice->stopNote();
        unlinkActive(voice);
        pushFreeHead(voice);
    }
    voiceByNote.fill(nullptr);
}

// Same as the 0.5 threshold below, which isSustainPedalDown compares against.
float Channel::getSustainPedal() const
{
    return sustainPedal;
}

// Neutral defaults: voice mode 0, no bend, no wheel.
int Channel::getVoiceMode() const
{
    return 0;
}

double Channel::getPitchBend() const
{
    return 0.0;
}

double Channel::getModWheel() const
{
    return 0.0;
}

//==============================================================================
// MIDI and events

void Channel::handleMidiMessage(int status, int data1, int data2, int frame, bool fromAudioThread)
{
    // Data bytes with the top bit set are not MIDI; they would index past the note tables.
    if (data1 < 0 || data1 > 127 || data2 < 0 || data2 > 127)
        return;

    // The low nibble of the status byte is the MIDI channel and the high nibble is the message
    // type: 8 note-off, 9 note-on, 11 controller, 14 pitch bend.
    const int midiChannel = status & 0x0F;
    switch ((status >> 4) & 0x0F)
    {
    case 8:
        noteOff(midiChannel, data1, frame, fromAudioThread, (float)data2 / 127.0f);
        break;
    case 9:
        // A note-on with velocity 0 counts as a note-off with full release velocity.
        if (data2 == 0)
            noteOff(midiChannel, data1, frame, fromAudioThread, 1.0f);
        else
            noteOn(midiChannel, data1, frame, fromAudioThread, (float)data2 / 127.0f);
        break;
    case 11:
        controller(midiChannel, data1, frame, fromAudioThread, (float)data2 / 127.0f);
        break;
    case 14:
        // The 14-bit bend value data2*128 + data1 is mapped to [-1, 1]: 0 gives -1, 16383 gives 1,
        // and the centre value 8192 gives about 0.00006.
        pitchBend(midiChannel, frame, fromAudioThread,
                  ((float)(data2 * 128 + data1) / 16383.0f) * 2.0f - 1.0f);
        break;
    default:
        break;
    }
}

void Channel::pushEventLocked(const SynthEvent& event)
{
    pushEvent(false, event);
}

// A full queue drops the event. The first check, made without the lock, avoids locking when the
// queue is already full. Pushes from the audio thread never lock.
void Channel::pushEvent(bool fromAudioThread, const SynthEvent& event)
{
    if (queueCount >= eventCapacity)
        return;
    if (!fromAudioThread)
        lock(true);
    // Checked again under the lock: another thread may have filled the queue meanwhile.
    if (queueCount < eventCapacity)
    {
        queue[(size_t)queueCount] = event;
        ++queueCount;
    }
    if (!fromAudioThread)
        lock(false);
}

void Channel::beginBlock(int64_t newFrameBase)
{
    frameBase = newFrameBase;
    if (queueCount > 0)
    {
        lock(true);
        const int count = queueCount;
        // Sorting on (frame, arrival) keeps events of equal frames in the order they came in.
        for (int i = 0; i < count; ++i)
        {
            // Flipping the sign bit makes unsigned order match signed order: frame -1 becomes
            // 0x7FFFFFFF and frame 0 becomes 0x80000000. The arrival index in the low 32 bits
            // makes every key unique.
            const auto biasedFrame = (uint32_t)queue[(size_t)i].frame ^ 0x80000000u;
            sortKeys[(size_t)i] = ((uint64_t)biasedFrame << 32) | (uint32_t)i;
        }
        std::sort(sortKeys.begin(), sortKeys.begin() + count);
        for (int i = 0; i < count; ++i)
            blockEvents[(size_t)i] = queue[(size_t)(sortKeys[(size_t)i] & 0xFFFFFFFFu)];
        blockCount = count;
        queueCount = 0;
        lock(false);
    }
    else
    {
        blockCount = 0;
    }
    // Dispatch restarts at the first sorted event of the new block.
    readPosition = 0;
}

//==============================================================================
// Parameters

void Channel::buildParameterTable()
{
    // Every list is sized to the parameter count. Each index enters a list at most once, because
    // the changed, inRampList and moving flags guard it.
    const int count = getNumParameters();
    parameters.assign((size_t)count, ParameterRecord{});
    changedList.assign((size_t)count, 0);
    rampList.assign((size_t)count, 0);
    movingList.assign((size_t)count, 0);
    movingCount = 0;
    scratch.assign((size_t)count, 0.0f);
    changedCount = 0;
    rampCount = 0;
    rampClockRate = (float)nominalRate;

    for (int i = 0; i < count; ++i)
    {
        const auto info = getParameterInfo(i);
        auto& record = parameters[(size_t)i];
        record.min = info.min;
        record.max = info.max;
        record.curve = info.curve;
        record.name = info.name;
        record.target = record.rampValue = info.defaultValue;
        record.targetPlain = record.currentPlain = plainFromNormalised(record, info.defaultValue);
    }
    // Announces every parameter at its default plain value once the whole table is filled.
    for (int i = 0; i < count; ++i)
        parameterChanged(i, parameters[(size_t)i].currentPlain);
}

void Channel::writeParameter(int index, float value, bool ramp)
{
    auto& record = parameters[(size_t)index];
    record.target = value;
    // Worked example: at 44100 Hz, a 0.01 s ramp is 441 frames, so ramping from 0.2 to 0.641 steps
    // 0.001 per frame.
    const float rampFrames = rampClockRate * record.rampTime;
    if (ramp && rampFrames > 0.0f)
    {
        record.rampStep = (value - record.rampValue) / rampFrames;
        record.rampActive = 1;
        // targetPlain jumps to the end at once, while currentPlain follows the ramp frame by
        // frame.
        record.targetPlain = plainFromNormalised(record, value);
        if (record.rampStep != 0.0f && record.moving == 0)
        {
            record.moving = 1;
            movingList[(size_t)movingCount++] = index;
        }
    }
    else
    {
        // Also taken for a ramp of no length, which would otherwise divide by zero.
        record.rampValue = value;
        record.rampStep = 0.0f;
        record.rampActive = 0;
        record.targetPlain = plainFromNormalised(record, value);
        record.currentPlain = record.targetPlain;
    }
}

void Channel::markChanged(int index)
{
    auto& record = parameters[(size_t)index];
    if (record.changed != 0)
        return;
    // The flag makes repeated changes within one block list the index once.
    record.changed = 1;
    changedList[(size_t)changedCount++] = index;
}

void Channel::setParameterNormalised(int index, float value)
{
    if (index < 0 || index >= (int)parameters.size())
        return;
    writeParameter(index, value, false);
    markChanged(index);
}

void Channel::setParameterNormalisedRamped(int index, float value, float seconds)
{
    if (index < 0 || index >= (int)parameters.size())
        return;
    auto& record = parameters[(size_t)index];
    // Integer-curved parameters never ramp; they take the new value at once.
    if (record.curve == Curve::integer)
    {
        writeParameter(index, value, false);
        return;
    }
    if (record.inRampList == 0)
    {
        record.inRampList = 1;
        rampList[(size_t)rampCount++] = index;
    }
    // Stored before writeParameter, which reads rampTime to size the ramp.
    record.rampTime = seconds;
    writeParameter(index, value, true);
    markChanged(index);
}

void Channel::setParameterPlain(int index, float plain)
{
    if (index < 0 || index >= (int)parameters.size())
        return;
    setParameterNormalised(index, normalisedFromPlain(parameters[(size_t)index], plain));
}

void Channel::setParameterPlainRamped(int index, float plain, float seconds)
{
    if (index < 0 || index >= (int)parameters.size())
        return;
    setParameterNormalisedRamped(index, normalisedFromPlain(parameters[(size_t)index], plain), seconds);
}

// Returns the ramp's end, not the value it has reached.
float Channel::getParameterNormalised(int index) const
{
    return parameters[(size_t)index].target;
}

float Channel::getParameter(int index, bool fromCurrent) const
{
    const auto& record = parameters[(size_t)index];
    return fromCurrent ? normalisedFromPlain(record, record.currentPlain) : record.target;
}

float Channel::getParameterTarget(int index) const
{
    return parameters[(size_t)index].targetPlain;
}

float Channel::getParameterCurrent(int index) const
{
    return parameters[(size_t)index].currentPlain;
}

void Channel::clearChangedList()
{
    for (int i = 0; i < changedCount; ++i)
        parameters[(size_t)changedList[(size_t)i]].changed = 0;
    changedCount = 0;
}

// The list is copied into scratch and cleared before any callback runs. A parameterChanged that
// sets parameters therefore queues them for the next dispatch instead of changing this loop.
// Indices stored as floats stay exact up to 2^24.
void Channel::dispatchParameterChanges()
{
    const int count = changedCount;
    for (int i = 0; i < count; ++i)
    {
        const int index = changedList[(size_t)i];
        parameters[(size_t)index].changed = 0;
        scratch[(size_t)i] = (float)index;
    }
    changedCount = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto index = (int)scratch[(size_t)i];
        parameterChanged(index, parameters[(size_t)index].currentPlain);
    }
}

// The steps of running ramps were sized at the old rate. Every parameter is therefore rewritten at
// its target without a ramp, which ends all ramps.
void Channel::setSampleRate(double rate)
{
    if (rate == nominalRate)
        return;
    nominalRate = rate;
    inverseNominalRate = 1.0 / rate;
    rampClockRate = (float)rate;
    const auto count = parameters.size();
    for (size_t i = 0; i < count; ++i)
        scratch[i] = parameters[i].target;
    for (size_t i = 0; i < count; ++i)
        writeParameter((int)i, scratch[i], false);
}

//==============================================================================
// Rendering

void Channel::advanceRamp(ParameterRecord& record)
{
    record.rampValue += record.rampStep;
    // An overshooting step is clamped to the target, and the ramp stops.
    if ((record.rampStep > 0.0f && record.rampValue > record.target) ||
        (record.rampStep < 0.0f && record.rampValue < record.target))
    {
        record.rampValue = record.target;
        record.rampStep = 0.0f;
        record.rampActive = 0;
    }
    if (record.curve != Curve::integer)
        record.currentPlain = plainFromNormalised(record, record.rampValue);
}

void Channel::advanceRamps()
{
    // A ramp whose step is 0 leaves its value, and so its plain value, where they are: only the
    // moving ones need work. Order does not matter, each record is independent.
    for (int i = 0; i < movingCount;)
    {
        const int index = movingList[(size_t)i];
        auto& record = parameters[(size_t)index];
        if (record.rampActive != 0 && record.rampStep != 0.0f)
        {
            advanceRamp(record);
            ++i;
        }
        else
        {
            record.moving = 0;
            // Swap-remove: the last entry fills slot i, and i is not advanced so that entry is
            // checked too.
            movingList[(size_t)i] = movingList[(size_t)--movingCount];
        }
    }
}

void Channel::dispatchEvents(int64_t blockFrame)
{
    // Only events stamped exactly with this frame are handled, in their sorted order.
    while (readPosition < blockCount && blockEvents[(size_t)readPosition].frame == blockFrame)
        handleEvent(blockEvents[(size_t)readPosition++]);
}

void Channel::renderFrames(int64_t frameTime, int count, float* left, float* right, int heardStep)
{
    // Worked example: with count 64, capacity 32 and the next event 10 frames ahead, the first run
    // is 10 frames long and stops before the event's frame, where the next run begins.
    heardStep = std::max(1, heardStep);
    for (int done = 0; done < count;)
    {
        advanceRamps();
        currentFrame = frameTime + done;
        const int64_t blockFrame = currentFrame - frameBase;
        dispatchEvents(blockFrame);
        // Voices start only here, at a run's first frame: how long the run may be follows them.
        const int capacity = std::max(1, spanCapacity());

        // The run ends before the next frame with events (an event whose frame has passed is
        // never dispatched, as frame by frame).
        int length = std::min(count - done, capacity);
        if (readPosition < blockCount)
        {
            const int64_t next = blockEvents[(size_t)readPosition].frame;
            if (next > blockFrame && next - blockFrame < length)
                length = (int)(next - blockFrame);
        }

        // Frame 0 always gets its own inputs. Later frames are prepared one by one only while some
        // ramp still moves; the true flag marks the frame on which movement stopped.
        prepareSpanFrame(0, false);
        int i = 1;
        for (; i < length && movingCount > 0; ++i)
        {
            advanceRamps();
            prepareSpanFrame(i, movingCount == 0);
        }
        // Once no ramp moves, none starts before the next event: the rest of the run is alike.
        if (i < length)
            repeatSpanFrame(i, length);
        // The run renders with the parameters as they stand at its last frame.
        currentFrame = frameTime + done + length - 1;
        // Offset of the first heard frame within the run: with heardStep 4 and done 10 it is (4 -
        // 2) % 4 = 2, so block frames 12, 16 and so on are heard.
        renderSpan(length, left + done, right + done, (heardStep - done % heardStep) % heardStep, heardStep);
        done += length;
    }
}

// Returns a finished voice to the free list.
void Channel::retireVoice(Voice* voice)
{
    unlinkActive(voice);
    // A voice that ends while its key is held must not stay reachable by note number, or a later
    // note-on would start it while it sits in the free list.
    if (voiceByNote[(size_t)voice->note] == voice)
        voiceByNote[(size_t)voice->note] = nullptr;
    // Pushed at the free head, so the most recently finished voice is the next one given out.
    pushFreeHead(voice);
}

} // namespace SynthBase
