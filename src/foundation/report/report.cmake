# The report engine: layout model, filling, pagination, painting, Code 39 bars, and the
# layouts of src/layouts/ compiled in under the resource prefix :/layouts/.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)

file(GLOB LAYOUT_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/layouts/*.json)

add_library(celvano_report STATIC ${REPORT_SOURCES})
# CUPS and the network for receipt printers' raw jobs (shell/report/ReceiptPrinter).
find_package(Cups REQUIRED)
target_link_libraries(celvano_report PUBLIC celvano_core Qt6::Gui Qt6::PrintSupport
                      PRIVATE ${ZINT_LIBRARY} Cups::Cups Qt6::Network)
target_include_directories(celvano_report PRIVATE ${ZINT_INCLUDE_DIR})
# Every layout file is a resource; a new layout needs no list to be edited.
qt_add_resources(celvano_report "celvano_layouts" PREFIX "/layouts"
                 BASE ${CMAKE_CURRENT_SOURCE_DIR}/layouts FILES ${LAYOUT_FILES})
