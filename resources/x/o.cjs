/* Quorvel skin: a Qt style sheet. Calm winter cream with a festive red and pine green accent.
   Fonts are left to each window, so the designed fonts and sizes stay as they are. */

QWidget {
    color: #26221f;
}

QMainWindow, QDialog, QWidget#Form1, QWidget#Form2 {
    background-color: #f7f3ec;
}

QLabel, QCheckBox, QRadioButton {
    background-color: transparent;
    color: #26221f;
}

QGroupBox {
    background-color: #fffdf8;
    border: 1px solid #b9a58a;
    border-radius: 6px;
    margin-top: 10px;
    padding-top: 6px;
}

QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 4px;
    color: #8b1e2d;
}

QPushButton {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fffdf9, stop: 1 #efe5d6);
    border: 1px solid #8b1e2d;
    border-radius: 5px;
    padding: 2px 10px;
    color: #5e1420;
}

QPushButton:hover {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #f5dfe2);
    border-color: #a82f41;
}

QPushButton:pressed {
    background-color: #ebd0d4;
}

QPushButton:focus {
    border-color: #1f5e3b;
}

QPushButton:disabled {
    background-color: #f1ede6;
    border-color: #cfc6bb;
    color: #9a928a;
}

QLineEdit, QComboBox {
    background-color: #ffffff;
    border: 1px solid #b9a58a;
    border-radius: 3px;
    padding: 1px 4px;
    selection-background-color: #1f5e3b;
    selection-color: #ffffff;
}

QLineEdit:focus, QComboBox:focus {
    border-color: #1f5e3b;
}

QLineEdit:disabled, QComboBox:disabled {
    background-color: #f1ede6;
    color: #9a928a;
}

QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: center right;
    width: 18px;
    border: none;
    border-left: 1px solid #b9a58a;
}

QComboBox::down-arrow {
    image: url(:/quorvel/combo-arrow.png);
    width: 10px;
    height: 6px;
}

QCheckBox::indicator, QRadioButton::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid #8b1e2d;
    background-color: #ffffff;
}

QCheckBox::indicator {
    border-radius: 2px;
}

QRadioButton::indicator {
    border-radius: 7px;
}

QCheckBox::indicator:checked, QRadioButton::indicator:checked {
    background-color: #1f5e3b;
    border-color: #1f5e3b;
}

QCheckBox::indicator:checked {
    image: url(:/quorvel/check-tick.png);
}

QComboBox QAbstractItemView {
    background-color: #ffffff;
    border: 1px solid #b9a58a;
    selection-background-color: #1f5e3b;
    selection-color: #ffffff;
}

QTreeView, QListView, QTableView {
    background-color: #ffffff;
    alternate-background-color: #f8f3ea;
    border: 1px solid #b9a58a;
    selection-background-color: #1f5e3b;
    selection-color: #ffffff;
}

QHeaderView::section {
    background-color: #1f5e3b;
    color: #ffffff;
    padding: 2px 6px;
    border: none;
    border-right: 1px solid #174a2e;
    border-bottom: 1px solid #174a2e;
}

QScrollBar:horizontal {
    background-color: #f1ebe1;
    height: 14px;
    margin: 0;
    border: none;
}

QScrollBar:vertical {
    background-color: #f1ebe1;
    width: 14px;
    margin: 0;
    border: none;
}

QScrollBar::handle:horizontal {
    background-color: #c9b89f;
    border-radius: 4px;
    min-width: 28px;
    margin: 3px 2px;
}

QScrollBar::handle:vertical {
    background-color: #c9b89f;
    border-radius: 4px;
    min-height: 28px;
    margin: 2px 3px;
}

QScrollBar::handle:hover {
    background-color: #8b1e2d;
}

QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
    border: none;
}

QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

QToolTip {
    background-color: #fffdf8;
    color: #26221f;
    border: 1px solid #8b1e2d;
}
