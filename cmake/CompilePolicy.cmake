# The one place that says how every Tavora target is compiled.
add_library(tavora_policy INTERFACE)
target_compile_options(tavora_policy INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)

# CI builds with -Werror, the Release build too.  GCC 12 at -O3 warns falsely
# inside the standard library's string code (-Wrestrict, -Wstringop-overflow)
# where a short literal is put before a temporary string (" " + std::to_string(n))
# or a few bytes of a string are replaced: put a char (' ' + ...) or append in
# steps, or write the bytes one by one.
if("$ENV{CI}" STREQUAL "true")
    target_compile_options(tavora_policy INTERFACE -Werror)
endif()

if(TAVORA_TESTS)
    target_compile_definitions(tavora_policy INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(TAVORA_SANITIZE)
    set(_tavora_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_compile_options(tavora_policy INTERFACE ${_tavora_san})
    target_link_options(tavora_policy INTERFACE ${_tavora_san})
    # Line tables are all a sanitizer's report needs; full debug information
    # doubles the time of each precompiled header and the size of every object.
    # -Og keeps each function and its frame, as a report needs, and drops the
    # stores to the stack of unoptimised code, each of which the address
    # sanitizer checks: the repair tests run in two thirds of the time.
    target_compile_options(tavora_policy INTERFACE -g1 -Og)
endif()

# Which linker.  GCC, when it optimises, writes frame descriptions that cover
# no code: for a function's cold part left empty and for a function optimised
# away to nothing.  Such a description starts where the next function starts.
# The GNU linker leaves them out of the table the unwinder searches
# (.eh_frame_hdr); LLVM's linker (LLD 14 here) may keep the
# empty one in place of the real function's, and an exception thrown or
# rethrown in that function then finds no handler and ends the program.  So
# every optimised build, the program a person runs first of all, links with
# the GNU linker, whatever made the empty description.  A Debug build (the
# sanitized test build, at -O0 or -Og, which splits off no cold part and keeps
# every function's frame set-up) has none, and keeps LLVM's linker, which
# links the large sanitized test programs in about a third of the time.  tests/linking checks the table of
# every program the build links, in every configuration.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld TAVORA_HAS_LLD)
    if(TAVORA_HAS_LLD)
        target_link_options(tavora_policy INTERFACE -fuse-ld=lld)
    endif()
endif()
