# Copies SRC to DST unless DST exists: a first installation gets the shipped settings, and
# the settings a user has made since are never overwritten.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
