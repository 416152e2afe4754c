# The game as a Linux desktop installs it: `cmake --install` puts under a
# prefix the binary (as bin/tapsum), its window, media and HTTP modules
# (lib/tapsum), the scenes it finds beside itself
# (share/tapsum/scenes), the desktop entry, the icons drawn by the game's own
# renderer at build time, and the AppStream metainfo; CPack makes a .deb of
# the same files.
include(GNUInstallDirs)

set(TAPSUM_APP_ID io.tapsum.Tapsum)
set(TAPSUM_ICON_SIZES 16 24 32 48 64 128 256 512)
set(tapsum_install_dir ${CMAKE_CURRENT_LIST_DIR})

# draw_icons: the icon scene drawn into the icon theme's sizes.
add_executable(draw_icons app/draw_icons.cpp)
target_link_libraries(draw_icons PRIVATE tapsum_sdl)
set(tapsum_icons_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(tapsum_icon_files)
foreach(size ${TAPSUM_ICON_SIZES})
  list(APPEND tapsum_icon_files ${tapsum_icons_dir}/${size}x${size}/apps/${TAPSUM_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${tapsum_icon_files}
  COMMAND draw_icons ${CMAKE_SOURCE_DIR}/scenes ${tapsum_icons_dir} ${TAPSUM_APP_ID} ${TAPSUM_ICON_SIZES}
  DEPENDS draw_icons ${CMAKE_SOURCE_DIR}/scenes/Icons/AppIcon.json
  COMMENT "Drawing the game's icons"
  VERBATIM)
add_custom_target(tapsum_icons ALL DEPENDS ${tapsum_icon_files})

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tapsum)
# Stripped, as install(TARGETS) would be, by `cmake --install --strip` and in the .deb.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tapsum\")
endif()")
# The modules the binary loads when it needs them, found from bin/ as ../lib/tapsum.
install(TARGETS tapsum_sdl_module tapsum_media_module tapsum_curl_module LIBRARY DESTINATION lib/tapsum)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tapsum/scenes)
install(FILES ${tapsum_install_dir}/${TAPSUM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tapsum_install_dir}/${TAPSUM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${tapsum_icons_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapsum)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "tapsum developers <dev@tapsum.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic puzzle game: tap numbers into an equation until it equals the target")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tapsum)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The FFmpeg, SDL2_image and libcurl libraries play and fetch ad servers' creatives.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, zlib1g, fonts-dejavu-core, libavformat59, libavcodec59, libavutil57, libswscale6, libswresample4, libsdl2-image-2.0-0, libcurl4")
set(CPACK_STRIP_FILES ON)
include(CPack)
