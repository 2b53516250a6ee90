# What the tests build with and run, looked for once when a build with the tests is configured.
# Anything missing stops the configure with one message naming each, with the Debian package that
# has it and the command that installs them all, instead of a test silently left out or an error
# about a target that was never made.

# drel_need_program(VARIABLE PROGRAM PACKAGE [find_program options...])
function(drel_need_program variable program package)
  find_program(${variable} ${program} ${ARGN})
  if(NOT ${variable})
    set_property(GLOBAL APPEND PROPERTY DREL_MISSING "${program} (package ${package})")
  endif()
endfunction()

# drel_need(FOUND WHAT PACKAGE): FOUND is the variable a find module set.
function(drel_need found what package)
  if(NOT ${found})
    set_property(GLOBAL APPEND PROPERTY DREL_MISSING "${what} (package ${package})")
  endif()
endfunction()

# The Linux build's tests: libraries, the programs they run, the toolkit's accessibility module.
function(drel_need_test_dependencies)
  find_package(GTest QUIET)
  drel_need(GTest_FOUND "GoogleTest" libgtest-dev)
  find_package(X11 QUIET)
  drel_need(X11_FOUND "the X11 client library" libx11-dev)
  drel_need(X11_Xext_FOUND "X11's extension library (Xext)" libxext-dev)
  drel_need(X11_Xtst_FOUND "X11's XTEST library (Xtst)" libxtst-dev)
  drel_need(X11_Xfixes_FOUND "X11's XFIXES library (Xfixes)" libxfixes-dev)
  drel_need(JPEG_FOUND "libjpeg" libjpeg62-turbo-dev)
  drel_need(PNG_FOUND "libpng" libpng-dev)
  drel_need_program(CLANG_FORMAT clang-format clang-format)
  drel_need_program(DPKG_BUILDPACKAGE dpkg-buildpackage dpkg-dev)
  drel_need_program(DBUS_RUN_SESSION dbus-run-session dbus-bin)
  drel_need_program(XVFB Xvfb xvfb)
  drel_need_program(OPENBOX openbox openbox)
  drel_need_program(XWININFO xwininfo x11-utils)
  # The desktops: Plasma's compositor on X11 and on Wayland, and what drives it on Wayland.
  drel_need_program(KWIN_X11 kwin_x11 kwin-x11)
  drel_need_program(KWIN_WAYLAND kwin_wayland kwin-wayland)
  drel_need_program(WAYLAND_SCANNER wayland-scanner libwayland-bin)
  find_package(PlasmaWaylandProtocols QUIET)
  drel_need(PlasmaWaylandProtocols_FOUND "KDE's Wayland protocols" plasma-wayland-protocols)
  # GNOME's compositor, and what reads its screen cast: PipeWire, its session manager, and
  # GStreamer's PipeWire source.
  drel_need_program(MUTTER mutter mutter)
  drel_need_program(PIPEWIRE pipewire pipewire-bin)
  drel_need_program(WIREPLUMBER wireplumber wireplumber)
  find_package(PkgConfig QUIET)
  drel_need(PKG_CONFIG_FOUND "pkg-config" pkgconf)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(DREL_GSTREAMER QUIET IMPORTED_TARGET GLOBAL gio-2.0 gstreamer-1.0
      gstreamer-app-1.0 gstreamer-video-1.0)
    drel_need(DREL_GSTREAMER_FOUND "GStreamer's app and video libraries"
      libgstreamer-plugins-base1.0-dev)
    pkg_get_variable(gstreamer_plugins gstreamer-1.0 pluginsdir)
    find_file(GST_PIPEWIRE libgstpipewire.so PATHS ${gstreamer_plugins} NO_DEFAULT_PATH)
    drel_need(GST_PIPEWIRE "GStreamer's PipeWire source" gstreamer1.0-pipewire)
    find_file(GST_VIDEOCONVERT libgstvideoconvertscale.so PATHS ${gstreamer_plugins} NO_DEFAULT_PATH)
    drel_need(GST_VIDEOCONVERT "GStreamer's video converter" gstreamer1.0-plugins-base)
  endif()
  drel_need_program(SYSTEM_PYTHON python3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(SYSTEM_PYTHON)
    execute_process(COMMAND ${SYSTEM_PYTHON} -c
      "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi"
      RESULT_VARIABLE no_atspi OUTPUT_QUIET ERROR_QUIET)
    if(no_atspi)
      set_property(GLOBAL APPEND PROPERTY DREL_MISSING "Python's AT-SPI module (package python3-pyatspi)")
    endif()
  endif()
endfunction()

function(drel_stop_if_missing)
  get_property(missing GLOBAL PROPERTY DREL_MISSING)
  if(missing)
    list(JOIN missing "\n  " lines)
    message(FATAL_ERROR "The tests need what is not installed here:\n  ${lines}\n"
      "Install it all with: scripts/deps.sh test\n"
      "(or configure without the tests: -DDREL_BUILD_TESTS=OFF, as the play preset does)")
  endif()
endfunction()
