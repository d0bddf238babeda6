# Bullet, compiled into the game from Debian's source package (script/bootstrap fetches it into
# build/sources/bullet, at the version of libbullet-dev) with Bullet's own lists of sources: the
# three libraries the game uses, static, with the build's flags, so the release link drops what
# the game never calls. The system's Bullet headers and libraries stay off every path: one Bullet.
# Same target name as the browser build's Bullet (cmake/WebLibraries.cmake).

set(PL_BULLET_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/sources/bullet" CACHE PATH
    "Bullet's source tree (script/bootstrap fetches it)")
if(NOT EXISTS "${PL_BULLET_SOURCE_DIR}/src/LinearMath/CMakeLists.txt")
  message(FATAL_ERROR "${PL_BULLET_SOURCE_DIR} holds no Bullet source; run script/bootstrap to fetch it")
endif()

# What Bullet's own top-level list would set for the libraries' lists.
set(BULLET_PHYSICS_SOURCE_DIR "${PL_BULLET_SOURCE_DIR}")
file(STRINGS "${PL_BULLET_SOURCE_DIR}/VERSION" BULLET_VERSION)

set(bullet_libraries BulletDynamics BulletCollision LinearMath)
foreach(library IN LISTS bullet_libraries)
  add_subdirectory("${PL_BULLET_SOURCE_DIR}/src/${library}" "${PROJECT_BINARY_DIR}/bullet/${library}"
                   EXCLUDE_FROM_ALL)
  # Bullet's sources predate C++20 and never share a unity batch (their file-local names clash).
  set_target_properties(${library} PROPERTIES CXX_STANDARD 17 UNITY_BUILD OFF)
endforeach()

# Its headers as system headers (our warnings are not Bullet's), its libraries in link order.
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PL_BULLET_SOURCE_DIR}/src"
  INTERFACE_LINK_LIBRARIES "${bullet_libraries}")
