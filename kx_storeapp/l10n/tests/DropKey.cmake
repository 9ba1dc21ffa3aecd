# Writes OUTPUT: the catalogue SOURCE without the definition of the text KEY.
file(READ "${SOURCE}" _text)
string(REGEX REPLACE "QString ${KEY}\\([^)]*\\) const override[^}]*}" "" _dropped "${_text}")
if(_dropped STREQUAL _text)
    message(FATAL_ERROR "DropKey: ${SOURCE} defines no text ${KEY}")
endif()
file(WRITE "${OUTPUT}" "${_dropped}")
