# The Debian package, built by CPack: cpack -G DEB in the build folder (see the README).

set(CPACK_PACKAGE_NAME inkwarde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvanex")
set(CPACK_PACKAGE_CONTACT "Tolvanex <inkwarde@tolvanex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "teach the stroke order of handwritten Japanese characters")
set(CPACK_PACKAGE_DESCRIPTION
  "A teacher opens a text file of words; each word fills the window as a large light-grey
template, and the teacher writes over it with a pen display or a mouse. The
stroke-order pen numbers every stroke per character and colours it by its number;
a stroke-order check, a replay of the demonstration, lesson files and a PDF of the
lesson complete it.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package holds the program, not its debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${INKWARDE_WEB_URL})
# The shared libraries (Qt, the C++ run-time) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program uses besides its libraries: the template faces (Klee One, the Mincho face
# where neither "ＭＳ 明朝" nor Klee One is there, the stroke-diagram face, the digits' face)
# and the interface's Japanese Gothic (menus, dialogs, the check's reasons).
# The stroke-order reference data is the package's own (share/inkwarde/kanjivg-strokes.bin).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-klee, fonts-ipafont-mincho, fonts-kanjistrokeorders, fonts-dejavu-core, fonts-ipaexfont-gothic")
# Qt's own Japanese texts of the file dialogs and message boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# No maintainer scripts: the desktop, icon and MIME caches are brought up to date by the
# triggers of the packages that own them.

include(CPack)
