# The libraries as the browser build links them: Bullet and SQLite compiled for the browser by
# script/web-deps, the header-only ones from the system through a folder of their own (the host's
# /usr/include must never reach the browser compiler). Same target names as the desktop build.

set(PL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries compiled for the browser")
foreach(required bullet/lib/libLinearMath.a sqlite/lib/libsqlite3.a headers/glm)
  if(NOT EXISTS "${PL_WEB_DEPS}/${required}")
    message(FATAL_ERROR "${PL_WEB_DEPS}/${required} is missing; run script/web-deps (script/web does) first")
  endif()
endforeach()

function(pl_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;LIBS")
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                             INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

set(bullet_lib "${PL_WEB_DEPS}/bullet/lib")
pl_web_library(PkgConfig::BULLET INCLUDE "${PL_WEB_DEPS}/bullet/include"
               LIBS ${bullet_lib}/libBulletDynamics.a ${bullet_lib}/libBulletCollision.a ${bullet_lib}/libLinearMath.a)
pl_web_library(SQLite::SQLite3 INCLUDE "${PL_WEB_DEPS}/sqlite/include" LIBS "${PL_WEB_DEPS}/sqlite/lib/libsqlite3.a")
pl_web_library(nlohmann_json::nlohmann_json INCLUDE "${PL_WEB_DEPS}/headers")
pl_web_library(CLI11::CLI11 INCLUDE "${PL_WEB_DEPS}/headers")
set(GLM_INCLUDE_DIR "${PL_WEB_DEPS}/headers")
