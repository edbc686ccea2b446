# Finds the MeCab morphological analyser (Debian ships no pkg-config file for it).
#
# Defines the imported target MeCab::MeCab and, when found, MeCab_INCLUDE_DIR, MeCab_LIBRARY and
# MeCab_IPADIC_UTF8_DICDIR (the compiled IPADIC dictionary in UTF-8, empty when none was found).

find_path(MeCab_INCLUDE_DIR NAMES mecab.h)
find_library(MeCab_LIBRARY NAMES mecab)

# Debian and Ubuntu first, then a build from source under /usr/local.
find_path(MeCab_IPADIC_UTF8_DICDIR NAMES sys.dic
  PATHS
    /var/lib/mecab/dic/ipadic-utf8
    /usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8
    /usr/lib/mecab/dic/ipadic-utf8
    /usr/local/lib/mecab/dic/ipadic-utf8
    /usr/local/lib/mecab/dic/ipadic
  NO_DEFAULT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MeCab REQUIRED_VARS MeCab_LIBRARY MeCab_INCLUDE_DIR)

if(MeCab_FOUND AND NOT TARGET MeCab::MeCab)
  add_library(MeCab::MeCab UNKNOWN IMPORTED GLOBAL)
  set_target_properties(MeCab::MeCab PROPERTIES
    IMPORTED_LOCATION "${MeCab_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MeCab_INCLUDE_DIR}")
endif()
mark_as_advanced(MeCab_INCLUDE_DIR MeCab_LIBRARY MeCab_IPADIC_UTF8_DICDIR)
