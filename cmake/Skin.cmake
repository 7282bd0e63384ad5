# The skin's bitmaps, rendered at build time from the SVG sources in skin/svg by skin/render.sh
# (rsvg-convert, Debian package librsvg2-bin), with text set in the Overpass fonts the build
# fetches. Included by cmake/Assets.cmake once the fonts' rule exists; it defines
#
#   ORVELUND_SKIN_ARCHIVE_DIR      the rendered tree of asset-archive images, packed into Assets.mba
#   ORVELUND_SKIN_ARCHIVE_FILES    the PNGs in that tree
#   ORVELUND_BROWSER_IMAGE_FILES   the preset browser's PNGs, which the program embeds, in the order
#                                  of ORVELUND_BROWSER_IMAGE_NAMES
#   ORVELUND_SKIN_RENDER_STAMP     written after every render: depend on it to run after one
#   orvelund_skin                  a target that renders the skin
#
# Configuring works without rsvg-convert; only building the skin needs it.
find_program(ORVELUND_RSVG_CONVERT rsvg-convert)

set(skin_source_dir ${PROJECT_SOURCE_DIR}/skin)
set(ORVELUND_SKIN_OUTPUT_DIR ${CMAKE_BINARY_DIR}/skin-png)
set(ORVELUND_SKIN_ARCHIVE_DIR ${ORVELUND_SKIN_OUTPUT_DIR}/archive)
set(ORVELUND_SKIN_RENDER_STAMP ${ORVELUND_SKIN_OUTPUT_DIR}/rendered.stamp)

# The browser's images, in the order its resource table lists them.
set(ORVELUND_BROWSER_IMAGE_NAMES
    dialog_delete_normal dialog_delete_pressed
    dialog_cancel_normal dialog_cancel_pressed
    dialog_save_normal dialog_save_pressed dialog_save_disabled
    dialog_overwrite_normal dialog_overwrite_pressed
    row_save_as_normal row_save_as_pressed
    row_save_normal row_save_pressed row_save_disabled
    row_load_normal row_load_pressed
    row_export_normal row_export_pressed
    trash_normal trash_pressed
    caption_preset_name caption_category caption_preset
    frame_top frame_left frame_bottom frame_right
    frame_top_left frame_top_right frame_bottom_left frame_bottom_right
    frame_centre
)

set(ORVELUND_BROWSER_IMAGE_FILES)
foreach(name IN LISTS ORVELUND_BROWSER_IMAGE_NAMES)
    if(NOT EXISTS ${skin_source_dir}/svg/browser/${name}.svg)
        message(FATAL_ERROR "skin/svg/browser/${name}.svg is missing: run skin/generate.py")
    endif()
    list(APPEND ORVELUND_BROWSER_IMAGE_FILES ${ORVELUND_SKIN_OUTPUT_DIR}/browser/${name}.png)
endforeach()

file(GLOB_RECURSE skin_archive_sources CONFIGURE_DEPENDS ${skin_source_dir}/svg/archive/*.svg)
file(GLOB_RECURSE skin_browser_sources CONFIGURE_DEPENDS ${skin_source_dir}/svg/browser/*.svg)
set(ORVELUND_SKIN_ARCHIVE_FILES)
foreach(svg IN LISTS skin_archive_sources)
    file(RELATIVE_PATH entry ${skin_source_dir}/svg/archive ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" entry ${entry})
    list(APPEND ORVELUND_SKIN_ARCHIVE_FILES ${ORVELUND_SKIN_ARCHIVE_DIR}/${entry})
endforeach()

if(ORVELUND_RSVG_CONVERT)
    set(skin_render_env RSVG_CONVERT=${ORVELUND_RSVG_CONVERT})
else()
    # render.sh looks on the PATH at build time and says what to install if it finds nothing.
    set(skin_render_env)
endif()

add_custom_command(
    OUTPUT ${ORVELUND_SKIN_RENDER_STAMP} ${ORVELUND_SKIN_ARCHIVE_FILES} ${ORVELUND_BROWSER_IMAGE_FILES}
    COMMAND ${CMAKE_COMMAND} -E env ${skin_render_env}
            bash ${skin_source_dir}/render.sh ${ORVELUND_SKIN_OUTPUT_DIR} ${fonts_tree}/fonts
    COMMAND ${CMAKE_COMMAND} -E touch ${ORVELUND_SKIN_RENDER_STAMP}
    DEPENDS ${skin_archive_sources} ${skin_browser_sources} ${skin_source_dir}/render.sh
            ${ORVELUND_FONT_FILES}
    COMMENT "Rendering the skin"
    VERBATIM
)
add_custom_target(orvelund_skin DEPENDS ${ORVELUND_SKIN_RENDER_STAMP})
