# JUCE from Debian's package, compiled once per program.
#
# Our libraries compile against JUCE's headers through orvelund_juce_api and never compile JUCE
# themselves. Each program links exactly one compiled JUCE, chosen by the program: the product's
# (orvelund_juce), or, for a program whose ORVELUND_JUCE_PLUGIN_HOSTING property is on, one that
# can also host VST3 and LV2 plug-ins (orvelund_juce_hosting: the tests that load the built
# bundles; their helper library, which calls JUCE's hosting, has the property on too, for its
# headers). The plug-in, the tools and the unit tests therefore run the same library code with the
# same JUCE settings.

# JUCE features the product does not use, or whose libraries Debian does not ship.
set(ORVELUND_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    # The Standalone app plays through a JACK server (or PipeWire's JACK) when one runs; JUCE
    # loads libjack when the app starts, so the app also runs where JACK is not installed.
    JUCE_JACK=1
)

function(orvelund_add_juce_library target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_recommended_config_flags
        PUBLIC
            # Debian's JUCE decodes images with the system libpng and libjpeg.
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    )
    target_compile_definitions(${target} PUBLIC ${ORVELUND_JUCE_DEFINITIONS} ${ARGN})
    # Consumers see JUCE's headers as system headers (so the build shows our warnings, not
    # JUCE's) and JUCE's module settings, without compiling JUCE again.
    target_include_directories(${target} SYSTEM INTERFACE
        $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    # JUCE's own sources are not ours to warn about.
    target_compile_options(${target} PRIVATE -w)
endfunction()

# The name the Standalone app shows in a JACK patchbay (JUCE's default is "JUCEJack"). The name
# is used inside this one source only.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp
    PROPERTIES COMPILE_DEFINITIONS JUCE_JACK_CLIENT_NAME="Orvelund")

orvelund_add_juce_library(orvelund_juce)
orvelund_add_juce_library(orvelund_juce_hosting JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1)
# Built only for the programs that ask for it.
set_target_properties(orvelund_juce_hosting PROPERTIES EXCLUDE_FROM_ALL ON)

add_library(orvelund_juce_api INTERFACE)
target_link_libraries(orvelund_juce_api INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:ORVELUND_JUCE_PLUGIN_HOSTING>>,orvelund_juce_hosting,orvelund_juce>)
