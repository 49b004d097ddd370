# Links with LLVM's lld when the compiler can use it: the test executables, the fuzz targets and
# the player each link most of the engine's static libraries, and GNU ld spends four to five times
# as long on every one of those links (the sanitizer builds link some sixty executables).
# ORLEN_LINKER= (empty) keeps the toolchain's default linker.
include(CheckLinkerFlag)

set(ORLEN_LINKER "lld" CACHE STRING "Linker the compiler drives (-fuse-ld=<name>); empty for the default")
if(ORLEN_LINKER)
    check_linker_flag(CXX "-fuse-ld=${ORLEN_LINKER}" ORLEN_HAVE_LINKER_${ORLEN_LINKER})
    if(ORLEN_HAVE_LINKER_${ORLEN_LINKER})
        add_link_options(-fuse-ld=${ORLEN_LINKER})
    else()
        message(STATUS "Linker '${ORLEN_LINKER}' is not usable here: linking with the default")
    endif()
endif()
