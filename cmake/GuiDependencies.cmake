# The window and everything that draws need Qt 6 and OpenCV, and the window's
# smoke test an X server to run on. A missing one stops the configuration
# here with what to install, instead of leaving the program or a tool out of
# the build.
if(NOT KV_WITH_GUI)
  return()
endif()

find_package(Qt6 COMPONENTS Core Gui Widgets Network Test)
find_package(OpenCV COMPONENTS core imgproc)
find_package(X11)
find_program(KV_XVFB_RUN xvfb-run)
find_program(KV_OPENBOX openbox)
find_program(KV_WMCTRL wmctrl)

set(missing)
if(NOT Qt6_FOUND)
  list(APPEND missing "Qt 6 Core, Gui, Widgets, Network and Test (Debian: qt6-base-dev)")
endif()
if(NOT OpenCV_FOUND)
  list(APPEND missing "OpenCV core and imgproc with its CMake package (Debian: libopencv-dev)")
endif()
if(NOT X11_FOUND OR NOT X11_Xdamage_FOUND OR NOT X11_XTest_FOUND)
  list(APPEND missing "X11 with its DAMAGE and XTEST libraries, for gui-bench (Debian: libx11-dev libxdamage-dev libxtst-dev)")
endif()
if(NOT KV_XVFB_RUN)
  list(APPEND missing "xvfb-run, for the window's smoke test (Debian: xvfb)")
endif()
if(NOT KV_OPENBOX OR NOT KV_WMCTRL)
  list(APPEND missing "openbox and wmctrl, for the window's close-and-restart test (Debian: openbox wmctrl)")
endif()
if(missing)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR
    "The window and the drawing tools need, and this machine lacks:\n  ${missing_text}\n"
    "Install them with scripts/install-deps.sh, or configure with -DKV_WITH_GUI=OFF "
    "to build without the window and the tools that draw.")
endif()
