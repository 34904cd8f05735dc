# Installing Celvano as a desktop program (cmake --install) and its Debian package
# (cpack -G DEB). The layouts are compiled into the programs; the fonts the reports
# name come from the distribution, as the package's dependencies.
include(GNUInstallDirs)

install(TARGETS celvano celvano-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/celvano.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/celvano.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The commented settings file, to copy to /etc/celvano/ or the user's folder.
install(FILES ${CMAKE_SOURCE_DIR}/config/Celvano.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/celvano
        RENAME Celvano.ini.example)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME celvano)
set(CPACK_PACKAGE_VENDOR Celvano)
set(CPACK_PACKAGE_CONTACT "Celvano <support@celvano.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Shop management for a retailer of mobile handsets and accessories")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging symbols; the package carries the programs without them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
       libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6printsupport6 libqt6sql6 libqt6charts6
       libqt6sql6-sqlite libqt6sql6-psql libzint2.11 libxlsxwriter4 libsodium23 libcups2
       fonts-dejavu-core fonts-dejavu-extra fonts-sil-awami-nastaliq)
# Copies of a server's database are made and put back with its client programs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS postgresql-client)
include(CPack)
