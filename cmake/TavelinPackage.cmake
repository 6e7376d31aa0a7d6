# cpack -G DEB in a build folder makes the Debian package of what the install puts in /usr: the
# program stripped, its dependencies found by dpkg-shlibdeps from the libraries it links.
set(CPACK_PACKAGE_NAME tavelin)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiple-document editor for plain text and HTML")
# Short lines, as Debian's tools show them on an 80-column terminal with an indent.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tavelin is a small multiple-document text editor for plain text and\n"
       "hand-written HTML. One main window holds any number of document windows,\n"
       "and files open and save byte for byte. Selections can be wrapped in HTML\n"
       "tags from a toolbar, and the Tools menu finds and replaces, counts,\n"
       "transforms text and inserts date stamps, special characters and random\n"
       "strings.")
set(CPACK_PACKAGE_CONTACT "The Tavelin developers <tavelin@example.org>")
set(CPACK_GENERATOR DEB)
# The install runs with the prefix /usr into a staging folder (DESTDIR), so the desktop entry
# names /usr/bin/tavelin, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
