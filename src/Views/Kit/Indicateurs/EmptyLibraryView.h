// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What the library shows while it holds no photo: the application's symbol, a title, how to add
// photos, and the import button (`onImport`), centred in all the space it is given.
class EmptyLibraryView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyLibraryView(std::function<void()> onImport, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* explication() const { return explication_; }
    [[nodiscard]] QPushButton* boutonImporter() const { return importer; }

protected:
    // The texts follow a change of interface language.
    void changeEvent(QEvent* evenement) override;

private:
    void traduireLesTextes();

    QLabel* titre_;
    QLabel* explication_;
    QPushButton* importer;
};
