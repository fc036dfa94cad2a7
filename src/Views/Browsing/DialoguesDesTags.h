// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/DialogueTag.h"

#include <QObject>
#include <QPointer>

#include <optional>

class Bibliotheque;
class ListeDesEtiquettes;
class QDialog;
class QMessageBox;
class QUndoStack;
class QWidget;
enum class CouleurDeTag : std::uint8_t;

// The three dialogs of the user's tags, shown window-modal over the main window: the sheet that
// creates a tag (and tags the photos it was opened for), the dialog that renames a tag, and the
// confirmation that deletes one. A rename and a deletion are one undo step each; the creation is
// none (tagging the photos is the main window's "Ajout au tag"). Main thread only.
class DialoguesDesTags : public QObject {
    Q_OBJECT
public:
    // `pile` may be null: the operations then happen without undo steps.
    DialoguesDesTags(QWidget* fenetre, Bibliotheque& bibliotheque, ListeDesEtiquettes& liste, QUndoStack* pile,
        QObject* parent = nullptr);
    ~DialoguesDesTags() override;

    // Shows the dialog of `dialogue` (closing any other); `aucun` closes the one shown.
    void ouvrir(const DialogueTag& dialogue);
    [[nodiscard]] const DialogueTag& dialogue() const { return dialogue_; }
    // The dialog shown, if any.
    [[nodiscard]] QDialog* dialogueAffiche() const;

    // The operations behind the buttons.
    // Creates the tag (or finds it, ignoring case) and tags the photos of a creation dialog with
    // it; then closes.
    void creerTag(const QString& nom, std::optional<CouleurDeTag> couleur);
    // Renames a tag everywhere; false, changing nothing, for a blank name or one another tag has.
    bool renommerTag(const QString& ancien, const QString& nouveau);
    void supprimerTag(const QString& tag);

    // "Renommer" is offered for this name: not blank, and no other tag bears it, ignoring case.
    [[nodiscard]] bool nomPermis(const QString& ancien, const QString& nouveau) const;
    // "Supprimer le tag « %@ » ?" of the deletion shown, empty otherwise.
    [[nodiscard]] QString titreDeSuppression() const;

Q_SIGNALS:
    void dialogueChange(const DialogueTag& dialogue);
    // Tag these photos (the main window's tagging in add mode).
    void etiqueter(const QList<QUuid>& photos, const QString& tag);
    // After a rename, and after its undo and redo (old and new name as the change made them).
    void apresRenommage(const QString& ancien, const QString& nouveau);
    // After a deletion, and after its redo.
    void apresSuppression(const QString& tag);

private:
    void fermer();
    QDialog* feuilleDeCreation();
    QDialog* dialogueDeRenommage(const QString& tag);
    QMessageBox* confirmationDeSuppression(const QString& tag);

    QPointer<QWidget> fenetre;
    Bibliotheque& bibliotheque;
    ListeDesEtiquettes& liste;
    QPointer<QUndoStack> pile;
    DialogueTag dialogue_;
    QPointer<QDialog> affiche;
};
