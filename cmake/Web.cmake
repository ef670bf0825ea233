# The web build (emscripten): every object with threads and C++ exceptions, as the dependency
# sysroot (scripts/web/sysroot.sh) is built; tests and benchmarks are native only.
set(BV_TESTS OFF CACHE BOOL "" FORCE)
set(BV_BENCH OFF CACHE BOOL "" FORCE)
add_compile_options(-pthread -fexceptions)
# The shim below hands clang the experimental names, which it takes with a warning.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-pthread -fexceptions)
# This libc++ has no <coroutine> yet (clang has the builtins): cmake/web/include has it.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
set(BV_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web game's folder of static files is made")

# How a page is linked: threads, the browser's transfers, the persistent folder (IndexedDB),
# the page's own script and shell. The game and the benchmarks' baseline page share it.
set(BV_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/frontend/web/page)
set(BV_WEB_PAGE_LINK_OPTIONS
  -sPTHREAD_POOL_SIZE=5 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web,worker -sMINIFY_HTML=0 -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's audio resumes the page's sound through these (a file: CMake cannot pass a "$").
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json"
  "SHELL:--pre-js ${BV_WEB_PAGE}/brainvale.js" "SHELL:--shell-file ${BV_WEB_PAGE}/index.html")
