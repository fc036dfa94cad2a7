// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"
#include "Views/Sheets/Travaux/FeuilleDeTravail.h"

#include <QList>
#include <QSize>

#include <memory>

class ChampNombre;
class Photo;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class NoteASymbole;

// The sheet that renames the files of `photos` from a base name and a running number: the fields
// ("Nom", "À partir de", "Chiffres"), the preview of the first eight photos in capture order with
// the reasons of those that keep their names, and the total of files that move. It renames
// nothing: "Renommer" (Return) hands the projects to perform to `onApply`, "Annuler" (Escape)
// calls `onCancel`. The projects are planned again at each change of a field.
//
// The main window opens it window-modal over itself for the photos chosen for renaming, performs
// the projects of `onApply` with RenameService::appliquer and closes it on either signal.
class RenameSheet : public FeuilleDeTravail {
    Q_OBJECT
public:
    static constexpr QSize taille{620, 560};
    static constexpr int lignesMontrees = 8;

    RenameSheet(QList<std::shared_ptr<Photo>> photos, const AccesAuDisque& disque = AccesAuDisque::reel(),
        QWidget* parent = nullptr);

    [[nodiscard]] const QList<RenameService::Projet>& projets() const { return projets_; }
    [[nodiscard]] const QList<RenameService::Projet>& aRenommer() const { return aRenommer_; }

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLineEdit* nom() const { return nom_; }
    [[nodiscard]] ChampNombre* depart() const { return depart_; }
    [[nodiscard]] ChampNombre* chiffres() const { return chiffres_; }
    [[nodiscard]] QWidget* boite() const { return boite_; }
    [[nodiscard]] NoteASymbole* avertissement() const { return avertissement_; }
    [[nodiscard]] QLabel* total() const { return total_; }
    [[nodiscard]] QPushButton* annulerBouton() const { return annuler_; }
    [[nodiscard]] QPushButton* renommer() const { return renommer_; }
    // The preview as shown: one text per line ("ancien → nouveau [n fichiers]"), then the summary.
    [[nodiscard]] QStringList lignesDeLApercu() const;

Q_SIGNALS:
    void onCancel();
    void onApply(const QList<RenameService::Projet>& projets);

protected:
    void annuler() override;

private:
    void planifier();

    QList<std::shared_ptr<Photo>> photos;
    const AccesAuDisque& disque;
    QList<RenameService::Projet> projets_;
    QList<RenameService::Projet> aRenommer_;

    QLabel* titre_ = nullptr;
    QLineEdit* nom_ = nullptr;
    ChampNombre* depart_ = nullptr;
    ChampNombre* chiffres_ = nullptr;
    QWidget* boite_ = nullptr;
    QVBoxLayout* lignes_ = nullptr;
    NoteASymbole* avertissement_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* annuler_ = nullptr;
    QPushButton* renommer_ = nullptr;
};
