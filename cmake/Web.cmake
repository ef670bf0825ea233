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
