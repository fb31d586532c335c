# SD_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer (with the
# float-to-int overflow check, which -fsanitize=undefined leaves out) over
# every target, for `make test-sanitize`. Any report ends the program, so a
# test that trips one fails.
option(SD_SANITIZE "Build with ASan and UBSan" OFF)
if(SD_SANITIZE)
  set(sd_sanitizers -fsanitize=address,undefined,float-cast-overflow)
  add_compile_options(${sd_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${sd_sanitizers})
endif()

# SD_FUZZ (clang only): every library instrumented for libFuzzer's coverage,
# with ASan and UBSan, and the fuzz/ targets added.
option(SD_FUZZ "Build the libFuzzer targets in fuzz/" OFF)
if(SD_FUZZ)
  set(sd_fuzz_sanitizers -fsanitize=address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=fuzzer-no-link ${sd_fuzz_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${sd_fuzz_sanitizers})
endif()
