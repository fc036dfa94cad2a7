// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// An invisible view that hands the window it is shown in to `quandAccrochee`: the main window and
// the settings window place one in their content to get hold of their window. The closure runs
// when the view is first shown in a window and again each time it is shown in another one; being
// hidden, or shown again in the same window, calls nothing.
class AccrocheFenetre : public QWidget {
    Q_OBJECT
public:
    using QuandAccrochee = std::function<void(QWidget* fenetre)>;

    explicit AccrocheFenetre(QuandAccrochee quandAccrochee, QWidget* parent = nullptr);

    // The closure is replaced; nothing is called.
    void setQuandAccrochee(QuandAccrochee quandAccrochee);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    QuandAccrochee quandAccrochee;
    QPointer<QWidget> fenetre;
};
