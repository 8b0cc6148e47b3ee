# Reliability builds. QUARRYSTONE_SANITIZE instruments everything built here
# (game, tests, fuzz targets) with AddressSanitizer and UndefinedBehavior-
# Sanitizer; undefined behaviour aborts at once instead of being logged and
# forgotten. QUARRYSTONE_FUZZ adds the libFuzzer targets in fuzz/, which need
# clang. Both are meant for a build folder of their own (build-asan).
option(QUARRYSTONE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUARRYSTONE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUARRYSTONE_SANITIZE)
  set(QS_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
  add_compile_options(${QS_SANITIZE_FLAGS})
  add_link_options(${QS_SANITIZE_FLAGS})
endif()

if(QUARRYSTONE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUARRYSTONE_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
endif()
