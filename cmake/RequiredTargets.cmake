# With every folder built, the program and each tool must have joined the
# build: a guard that quietly skipped one of them fails the configuration.
# (A narrowed KV_DIRS builds only part of the tree on purpose.)
if(NOT KV_DIRS STREQUAL KV_ALL_DIRS)
  return()
endif()
set(required u8asm u8dis u8run u8bench fwlayout calc-run)
if(KV_WITH_GUI)
  list(APPEND required kv770lt-emulator face-render lcd-render)
endif()
foreach(target ${required})
  if(NOT TARGET ${target})
    message(FATAL_ERROR "${target} was left out of the build: one of the targets it needs is "
                        "missing. See the messages above.")
  endif()
endforeach()
