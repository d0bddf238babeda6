# The libraries as the browser build links them: Bullet and SQLite compiled for the browser by
# script/web-deps, the header-only ones from the system through a folder of their own (the host's
# /usr/include must never reach the browser compiler). Same target names as the desktop build.

set(PL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries compiled for the browser")
foreach(required bullet/lib/libLinearMath.a sqlite/lib/libsqlite3.a stb/lib/libstb.a headers/glm)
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

# The backends ask pkg-config for their libraries; in the browser each is part of emscripten (WebGL2,
# OpenAL) or header-only (stb), and there is no SDL2: the browser platform replaces it.
set(PL_WEB_PKG_glesv2 "" "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
set(PL_WEB_PKG_openal "" "-lopenal")
set(PL_WEB_PKG_stb "${PL_WEB_DEPS}/headers/stb" "${PL_WEB_DEPS}/stb/lib/libstb.a")
macro(pkg_check_modules prefix)
  set(${prefix}_FOUND FALSE)
  foreach(module ${ARGN})
    if(NOT DEFINED PL_WEB_PKG_${module})
      continue()
    endif()
    if(NOT TARGET PkgConfig::${prefix})
      list(GET PL_WEB_PKG_${module} 0 web_include)
      list(SUBLIST PL_WEB_PKG_${module} 1 -1 web_links)
      pl_web_library(PkgConfig::${prefix} INCLUDE "${web_include}")
      target_link_options(PkgConfig::${prefix} INTERFACE ${web_links})
    endif()
    set(${prefix}_FOUND TRUE)
  endforeach()
endmacro()
