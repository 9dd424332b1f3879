#pragma once

#include <QDialog>

// The About box: the application title, the version and the maker's lines, closed by OK.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};
