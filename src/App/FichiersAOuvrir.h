// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// The files and folders handed over by the desktop (launch arguments, a later launch, a drop on
// the launcher) and not yet taken by the main window, in arrival order. The main window watches
// `urlsChangees`, empties the list and imports what it held. Main thread only.
class FichiersAOuvrir : public QObject {
    Q_OBJECT
public:
    static FichiersAOuvrir& shared();
    explicit FichiersAOuvrir(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] const QList<QUrl>& urls() const { return urls_; }
    // A list equal to the current one changes nothing and tells no one.
    void setUrls(const QList<QUrl>& urls);
    // Appends `nouvelles` at the end, as one change.
    void ajouter(const QList<QUrl>& nouvelles);
    // Empties the list and gives what it held.
    [[nodiscard]] QList<QUrl> prendre();

Q_SIGNALS:
    void urlsChangees();

private:
    QList<QUrl> urls_;
};
