# Warnings are errors in all our code, for every target of the tree: the
# options are set here once, before any folder is added, so a new target
# cannot be left out (the generated sources compile cleanly too).
add_compile_options(
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wcast-align -Wunused -Wnull-dereference -Wimplicit-fallthrough -Wformat=2
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
