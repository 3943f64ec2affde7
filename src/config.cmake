# Build settings: the values that differ between the builds of the game or belong to its store
# listing. They are given at build time (cmake -D...) and compiled into one generated header;
# the defaults are samples of the right form, not the published values.
set(VELK_OTHER_BUILD_ID_1 "org.velk.islands.one" CACHE STRING "Application id of the first other build (variant 2)")
set(VELK_OTHER_BUILD_ID_2 "org.velk.islands.two" CACHE STRING "Application id of the second other build (variant 3, teams of six)")
set(VELK_OTHER_BUILD_ID_3 "org.velk.islands.three" CACHE STRING "Application id of the third other build (variant 4)")
set(VELK_OTHER_BUILD_ID_4 "org.velk.islands.four" CACHE STRING "Application id of the fourth other build (variant 5)")
set(VELK_OTHER_BUILD_ID_5 "org.velk.islands.five" CACHE STRING "Application id of the fifth other build (variant 2)")
set(VELK_APP_STORE_ID "1234567890" CACHE STRING "Numeric app store id (10 digits)")
set(VELK_SECOND_STORE_ID "123456789" CACHE STRING "Further numeric store id (9 digits)")
set(VELK_BILLING_PUBLIC_KEY
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAx4DAaPBRl1K/Es85KucVVKNFIoFZEdDUJORPCEY8m80ekFe/RlLLEKl+NLvCGv/vrFKRD9zJVf0OpE6eYjirMFuIDq9uPz9oRO/T1tWSt/WTCDduPpPBgqJXd+V6xwyirOf2TqOobs0siOg6E3+rIVROEpL17L7GMslctxp3/xImKrhrqBjOXbrodKRptEEDNd9OZ5hEi6Ylk+C95Ads/8py/JaoCj2RdaRLGt3HIynv8xd7TjnEjloO/w8BHjR2ZjUMZzxXqQTEgCG3wYjXCddH8lS/4q5lOlFIkuTSjN67mrnqBQm0GsIAboJWnQmIbC0/mM0rXuLJKdMrmdIvlQIDAQAB"
    CACHE STRING "Billing public key: Base64 of the RSA public key in DER form, one line (392 characters)")
set(VELK_REWARDED_AD_UNIT_ID "0a1b2c3d4e5f6071" CACHE STRING "Rewarded video ad unit id (16 hex characters)")
set(VELK_INTERSTITIAL_AD_UNIT_ID "1b2c3d4e5f607182" CACHE STRING "Interstitial ad unit id (16 hex characters)")
set(VELK_BANNER_AD_UNIT_ID "2c3d4e5f60718293" CACHE STRING "Banner ad unit id (16 hex characters)")

set(VELK_HIDDEN_PLAYER_NAMES "" CACHE STRING "Hidden player names of the profile: up to two 5-letter names (capital first), joined by \",\"; empty in every published build")
set(VELK_PROMO_CODES "VELKSAMPLE01,VELKSAMPLE02,VELKSAMPLE03,VELKSAMPLE04,VELKSAMPLE05"
    CACHE STRING "The five promo codes of the player profile, 12 letters or digits each, joined by \",\", in entry order")
set(VELK_STORE_WEB_HOST "https://store.example.org" CACHE STRING "Web host of the app store's pages, without a trailing /")
# Each value lands in a C++ string literal, so its form is checked here: a wrong one stops the
# configure step instead of breaking the header or shipping a malformed id. The key itself is
# never printed.
function(velk_check_setting name pattern form)
  if(NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be ${form}")
  endif()
endfunction()
foreach(i 1 2 3 4 5)
  velk_check_setting(VELK_OTHER_BUILD_ID_${i} "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$" "a reverse-domain application id")
endforeach()
velk_check_setting(VELK_APP_STORE_ID "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$" "10 decimal digits")
velk_check_setting(VELK_SECOND_STORE_ID "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$" "9 decimal digits")
string(LENGTH "${VELK_BILLING_PUBLIC_KEY}" VELK_BILLING_KEY_LENGTH)
if(NOT VELK_BILLING_KEY_LENGTH EQUAL 392 OR NOT "${VELK_BILLING_PUBLIC_KEY}" MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "VELK_BILLING_PUBLIC_KEY must be 392 characters of Base64 on one line")
endif()
foreach(unit REWARDED INTERSTITIAL BANNER)
  velk_check_setting(VELK_${unit}_AD_UNIT_ID "^[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$" "16 hexadecimal characters")
endforeach()

# The two lists become C++ initialisers.
set(VELK_HIDDEN_PLAYER_NAMES_INIT "")
if(NOT VELK_HIDDEN_PLAYER_NAMES STREQUAL "")
  string(REPLACE "," ";" names "${VELK_HIDDEN_PLAYER_NAMES}")
  list(LENGTH names count)
  if(count GREATER 2)
    message(FATAL_ERROR "VELK_HIDDEN_PLAYER_NAMES holds at most two names")
  endif()
  foreach(name ${names})
    if(NOT name MATCHES "^[A-Z][a-z][a-z][a-z][a-z]$")
      message(FATAL_ERROR "VELK_HIDDEN_PLAYER_NAMES must be 5-letter names with a capital first letter")
    endif()
    string(APPEND VELK_HIDDEN_PLAYER_NAMES_INIT "\"${name}\", ")
  endforeach()
endif()
string(REPLACE "," ";" codes "${VELK_PROMO_CODES}")
list(LENGTH codes count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "VELK_PROMO_CODES must hold five codes")
endif()
set(VELK_PROMO_CODES_INIT "")
foreach(code ${codes})
  if(NOT code MATCHES "^[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$")
    message(FATAL_ERROR "VELK_PROMO_CODES must be codes of 12 letters or digits")
  endif()
  string(APPEND VELK_PROMO_CODES_INIT "\"${code}\", ")
endforeach()
velk_check_setting(VELK_STORE_WEB_HOST "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$" "an http(s) address of a host without a path")

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/bridges/config/BuildSettings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/bridges/config/BuildSettings.h @ONLY)
