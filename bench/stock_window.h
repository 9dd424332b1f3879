// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>
#include <QWidget>

#include <memory>

// The floor of Veradine's start-up: the main window and the About box as they stand when the main
// window is first shown, built from Qt's stock widgets alone, with no logic and no handlers. The
// same kinds and numbers of controls (a read-only QLineEdit per edit; a QLineEdit and two
// QToolButtons in a QWidget per spin edit; QLabels, QPushButtons, a QTabWidget with four pages (two of them empty until
// first shown), a 5 x 5 QTableWidget), the same texts as first shown, the same faces, sizes, colours and places. Each
// control carries the object name of the control it stands for, so that startup_compare can hold the two windows side
// by side.
struct StockForms
{
    StockForms();
    ~StockForms();

    std::unique_ptr<QWidget> SubnetForm;
    std::unique_ptr<QDialog> AboutBox;
};
