# Qt's headers parsed once per kind of target instead of once per source: <QtTest> alone pulls in
# the whole of QtCore, and most sources are a few hundred lines under tens of thousands of
# header lines. A precompiled header serves only sources compiled with the same definitions, so
# there is one per kind: the program's libraries on QtCore alone and on Widgets (QT_NO_CAST_*),
# and the tests on QtCore and on Widgets (QtTest, plain string literals; in tests/). Each is built
# once by a target of its own, and every target of that kind reuses it (kavetta_precompiled_headers).
# g++ quietly parses the headers again when a precompiled header does not fit a source's flags;
# -Werror=invalid-pch makes that a build error instead of a slow build.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.

set(kavetta_pch_core_headers
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
    <QHash> <QList> <QObject> <QPointer> <QProcess> <QString> <QStringList> <QTemporaryDir>
    <QTextStream> <QTimer> <QUrl>)
set(kavetta_pch_widgets_headers
    ${kavetta_pch_core_headers}
    <QApplication> <QCheckBox> <QColor> <QComboBox> <QEvent> <QFont> <QFontMetrics> <QImage>
    <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPixmap> <QRect> <QRegion>
    <QScreen> <QSlider> <QWidget> <QWindow>)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(kavetta_warnings INTERFACE -Werror=invalid-pch)
endif()

# The source of a target that exists only for its precompiled header.
set(kavetta_pch_source ${CMAKE_BINARY_DIR}/kavetta_pch.cpp)
file(CONFIGURE OUTPUT ${kavetta_pch_source} CONTENT "// Only this target's precompiled header is used.\n")

# A target's definitions must all be the same in every source that uses its precompiled header,
# and a source's other definitions must not be read by the headers: so each such target has only
# the definitions that all its users share (not QtDBus's, which only some of them have).
# kavetta_pch_target(<kind> <libraries>…) makes kavetta_pch_<kind>.
function(kavetta_pch_target kind)
    add_library(kavetta_pch_${kind} OBJECT ${kavetta_pch_source})
    set_target_properties(kavetta_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(kavetta_pch_${kind} PRIVATE ${ARGN})
endfunction()

kavetta_pch_target(core Qt6::Core kavetta_options)
target_precompile_headers(kavetta_pch_core PRIVATE ${kavetta_pch_core_headers})
kavetta_pch_target(widgets Qt6::Widgets kavetta_options)
target_precompile_headers(kavetta_pch_widgets PRIVATE ${kavetta_pch_widgets_headers})

# kavetta_precompiled_headers(<target> core|widgets|test_core|test_widgets), after the target's
# sources are listed. A target without headers of its own (a test, a program's main) has nothing
# in its moc file but what its sources include themselves, so that file skips the header.
function(kavetta_precompiled_headers target kind)
    target_precompile_headers(${target} REUSE_FROM kavetta_pch_${kind})
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.h$")
    if(NOT sources)
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
