# The libraries that ./run unpacks into build/deps, compiled without their own build systems.
set(lame_dir ${PROJECT_SOURCE_DIR}/build/deps/lame-3.100)
set(samplerate_dir ${PROJECT_SOURCE_DIR}/build/deps/libsamplerate-0.2.2)

file(GLOB lame_sources ${lame_dir}/libmp3lame/*.c ${lame_dir}/mpglib/*.c)
add_library(mp3lame STATIC ${lame_sources})
target_include_directories(mp3lame SYSTEM PUBLIC ${lame_dir}/include PRIVATE ${lame_dir}/libmp3lame ${lame_dir}/mpglib)
target_compile_definitions(mp3lame PRIVATE
    STDC_HEADERS HAVE_MPGLIB DECODE_ON_THE_FLY HAVE_STDINT_H HAVE_LIMITS_H ieee754_float32_t=float NDEBUG)
target_compile_options(mp3lame PRIVATE -O3 -w -include stdint.h)
install(FILES ${lame_dir}/COPYING DESTINATION . RENAME LICENSE-lame.txt)

file(GLOB samplerate_sources ${samplerate_dir}/src/*.c)
add_library(samplerate STATIC ${samplerate_sources})
target_include_directories(samplerate SYSTEM PUBLIC ${samplerate_dir}/include)
target_compile_definitions(samplerate PRIVATE
    PACKAGE="libsamplerate" VERSION="0.2.2" HAVE_STDBOOL_H CPU_CLIPS_POSITIVE=0 CPU_CLIPS_NEGATIVE=0
    ENABLE_SINC_FAST_CONVERTER ENABLE_SINC_MEDIUM_CONVERTER NDEBUG)
# Without errno to set, rounding a position is one instruction and not a call for every sample.
target_compile_options(samplerate PRIVATE -O3 -w -fno-math-errno)
install(FILES ${samplerate_dir}/COPYING DESTINATION . RENAME LICENSE-libsamplerate.txt)

if(TESSARON_CHECKED)
    set(gtest_dir /usr/src/googletest/googletest)
    add_library(gtest STATIC ${gtest_dir}/src/gtest-all.cc)
    target_include_directories(gtest SYSTEM PUBLIC ${gtest_dir}/include PRIVATE ${gtest_dir})
    target_compile_options(gtest PRIVATE -O1 -w)
endif()
