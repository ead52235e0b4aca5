# Read after project() in the clang build (CMAKE_PROJECT_INCLUDE), whose
# compile commands clang-tidy reads. clang-tidy needs each target's moc
# output, not the libraries it links: without the origin dependencies the
# global "autogen" target runs moc alone instead of compiling every library
# first, so `make lint` on a fresh folder builds nothing else. CMake's own
# defaults set the variable after the cache is read, so it cannot be given
# with -D.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
set(CMAKE_GLOBAL_AUTOGEN_TARGET ON)
