// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class Panel;
class QLabel;
class QPushButton;

// The About box: the application title, the version, the program icon, a picture and the maker's
// lines, closed by OK (or Enter, Escape, or the title bar's close button).
//
// Created once with the main window as its parent and shown with exec() each time the About
// button is pressed: closing hides it, and the next exec() shows the same box again. It keeps no
// data and touches nothing outside itself; FormShow refreshes the texts that depend on the
// application title each time the box is shown.
//
// The layout is in pixels at 96 dpi (Qt scales these logical pixels): a fixed 304 x 225 client
// area, aqua below Panel1 around the OK button.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The controls, named as the form names them (each widget's objectName is its name).
    Panel *Panel1 = nullptr;
    QPushButton *OKButton = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Comments = nullptr;
    QLabel *LicencedTo = nullptr;
    QLabel *Image1 = nullptr;
    Panel *Panel2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;

    // Runs each time the box is shown, before it becomes visible: caption, title, version and
    // licence lines.
    void FormShow(QObject *Sender);
    // Closes the box; exec() returns.
    void OKButtonClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void loadPictures();
    void placeOnScreen();
};
