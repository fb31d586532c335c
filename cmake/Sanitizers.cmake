# SD_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer (with the
# float-to-int overflow check, which -fsanitize=undefined leaves out) over
# every target, for `make test-sanitize`. Any report ends the program, so a
# test that trips one fails.
# SD_FUZZ (clang): the same instrumented build, plus the libFuzzer targets
# in fuzz/.
option(SD_SANITIZE "Build with ASan and UBSan" OFF)
option(SD_FUZZ "Also build the libFuzzer targets in fuzz/ (clang)" OFF)
if(SD_SANITIZE OR SD_FUZZ)
  set(sd_sanitizers -fsanitize=address,undefined,float-cast-overflow)
  add_compile_options(${sd_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${sd_sanitizers})
  # With clang every library also carries libFuzzer's coverage hooks, so one
  # build folder can serve the sanitized tests and the fuzz targets alike.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
