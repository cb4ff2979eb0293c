# Warnings are errors in our own code; call kv_warnings(target) on each target.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Wnull-dereference
    -Wimplicit-fallthrough -Wformat=2)
endfunction()
