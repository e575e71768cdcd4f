# Browser builds: Debian's emscripten, with the libraries scripts/web/build-libs installed in
# the shared cache. The cache folder is asked of build-libs, which names it by its key, so
# the preset needs no path; INKFLOW_WEB_DEPS (cache variable or environment) overrides it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT INKFLOW_WEB_DEPS AND DEFINED ENV{INKFLOW_WEB_DEPS})
  set(INKFLOW_WEB_DEPS "$ENV{INKFLOW_WEB_DEPS}")
endif()
if(NOT INKFLOW_WEB_DEPS)
  execute_process(
    COMMAND "${CMAKE_CURRENT_LIST_DIR}/build-libs" --print-prefix
    OUTPUT_VARIABLE INKFLOW_WEB_DEPS
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _inkflow_web_rc)
  if(NOT _inkflow_web_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web/build-libs --print-prefix failed (${_inkflow_web_rc})")
  endif()
endif()
if(NOT EXISTS "${INKFLOW_WEB_DEPS}/inkflow-web-libs.txt")
  message(FATAL_ERROR "no web libraries in ${INKFLOW_WEB_DEPS}: run scripts/web/build-libs")
endif()
set(INKFLOW_WEB_DEPS "${INKFLOW_WEB_DEPS}" CACHE PATH "Libraries for the browser build")
# try_compile projects run this file again and must find the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES INKFLOW_WEB_DEPS)

# Our libraries come before the sysroot, whose SDL2 package would ask for a download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${INKFLOW_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${INKFLOW_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${INKFLOW_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# emcc runs its JS optimiser with node, which needs Debian's node modules, also when the
# build runs outside the preset's environment.
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
