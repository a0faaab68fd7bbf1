# Sourced by test.sh, run.sh and package.sh: compile through ccache when it is installed.
# Sets cmake_cache_args for the configure step. The cache lives in one place per user (ccache's
# own default unless CCACHE_DIR is set), and the base folder is the clone's parent, so a fresh
# clone in another folder beside it hits what an earlier clone compiled.
cmake_cache_args=()
if command -v ccache >/dev/null 2>&1; then
  : "${CCACHE_BASEDIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
  : "${CCACHE_SLOPPINESS:=pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  export CCACHE_BASEDIR CCACHE_SLOPPINESS
  export CCACHE_NOHASHDIR=1
  # Depend mode takes the headers from the compiler's own dependency list instead of running the
  # preprocessor once more on every miss, which cost a cold build almost half again.
  export CCACHE_DEPEND=1
  # Every object names a precompiled header of some 150 MB among its inputs; hash each file once.
  export CCACHE_INODECACHE=1
  cmake_cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  echo "[build] compiling through ccache (base folder $CCACHE_BASEDIR)"
fi
