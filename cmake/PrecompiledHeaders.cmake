# Precompiled headers.  Most of the time of compiling a front-end source or a
# test goes into parsing Qt's or GoogleTest's headers; precompiled, they are
# parsed once per build instead.  ccache caches the precompiled headers and
# the objects built with them like any other compile (CompilerCache.cmake
# sets the sloppiness it needs for that).
#
# A precompiled header serves only sources compiled with the flags and macros
# it was made with (GCC checks it under -Winvalid-pch, an error under
# -Werror), so targets share one per kind: the first target of a kind makes
# it, the later ones reuse it.  Every test program of a kind gets the same
# flags from tavora_test(); a library that adds a compile definition to its
# users would break the sharing and must not.

# The Qt headers most front-end sources and Qt tests include.
set(TAVORA_PCH_QT_HEADERS
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFont> <QHeaderView> <QImage>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMdiArea> <QMdiSubWindow>
    <QMenu> <QMenuBar> <QMessageBox> <QMouseEvent> <QPainter> <QPixmap> <QPointer>
    <QPrinter> <QPushButton> <QString> <QTableView> <QTextBrowser> <QTextDocument> <QTimer>
    <QTreeWidget> <QWidget>)
set(TAVORA_PCH_GTEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# tavora_precompile_headers(<target> <kind> <header>...)
#   The first target of <kind> precompiles the headers; later targets of the
#   same kind reuse what it made.
function(tavora_precompile_headers target kind)
    get_property(owner GLOBAL PROPERTY TAVORA_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
        set_property(GLOBAL PROPERTY TAVORA_PCH_OWNER_${kind} ${target})
    endif()
endfunction()
