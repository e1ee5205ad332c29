# The one place that says how every Tavora target is compiled.
add_library(tavora_policy INTERFACE)
target_compile_options(tavora_policy INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)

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
    target_compile_options(tavora_policy INTERFACE -g1)
endif()

# LLVM's linker links the large sanitized test programs in about a third of
# the time the default linker takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TAVORA_HAS_LLD)
if(TAVORA_HAS_LLD)
    target_link_options(tavora_policy INTERFACE -fuse-ld=lld)
endif()
