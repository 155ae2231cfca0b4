#include "multi_col_combo.h"

TMultiColComboBox::TMultiColComboBox(QWidget* parent) : QComboBox(parent) {}
