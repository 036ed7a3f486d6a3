# Included by CMakeLists.txt: the hardening that distributions build their
# packages with, each part probed for and added only where the compiler takes
# it and the user's flags make no choice of their own.

# The C library's checked forms of its functions; they need an optimized
# build, and the sanitizers check more on their own. A level that the
# compiler or the user's flags already set wins. MinGW-w64's checked forms
# would need libssp, a DLL Windows does not ship.
if(NOT POSCOMPARE_SANITIZE AND NOT POSCOMPARE_FUZZ AND NOT WIN32)
  include(CheckCXXSourceCompiles)
  # Asked again at every configure: the user's flags may have changed.
  unset(POSCOMPARE_FORTIFY_UNSET CACHE)
  set(CMAKE_REQUIRED_FLAGS -O2)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error already set
#endif
int main() { return 0; }" POSCOMPARE_FORTIFY_UNSET)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_QUIET)
  if(POSCOMPARE_FORTIFY_UNSET)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
endif()

# The stack hardening that Debian, Ubuntu and Fedora build their packages
# with: canaries in functions with arrays or taken addresses, probes that
# keep a large stack frame from jumping over the guard page, and on x86 the
# marks for indirect branch tracking and the shadow stack. Each is added
# where the compiler takes it, unless the user's flags already make that
# choice (-fno-stack-protector, -fcf-protection=none, ...). MinGW-w64's stack
# protector would need libssp, a DLL Windows does not ship; a browser build
# (emscripten, WebAssembly) has none of them.
if(NOT MINGW AND NOT EMSCRIPTEN)
  include(CheckCXXCompilerFlag)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  set(user_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
  # Each flag, and the choice in the user's flags that it would override.
  foreach(hardening IN ITEMS
      "-fstack-protector-strong|-f(no-)?stack-protector"
      "-fstack-clash-protection|-f(no-)?stack-clash-protection"
      "-fcf-protection|-fcf-protection")
    string(REPLACE "|" ";" hardening "${hardening}")
    list(GET hardening 0 flag)
    list(GET hardening 1 choice)
    string(MAKE_C_IDENTIFIER "POSCOMPARE_HAS${flag}" has_flag)
    if(NOT user_flags MATCHES "(^| )${choice}")
      check_cxx_compiler_flag(${flag} ${has_flag})
      if(${has_flag})
        add_compile_options(${flag})
      endif()
    endif()
  endforeach()
endif()
