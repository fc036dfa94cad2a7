// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/DialoguesDesTags.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// The six photos of PhotosDeLaListe (A: Favoris; D: Favoris twice; E: Été; F: favoris), the tags
// "Favoris" (red), "Été" and "Plage" (blue), the dialogs over a window with an undo stack.
struct DesDialogues : PhotosDeLaListe {
    // Members are destroyed in reverse order of declaration, so the settings go before the
    // directory that holds their file, the tag list before the settings it was given, and the
    // dialogs before the window and the undo stack they were handed.
    QTemporaryDir dossierDesReglages;
    std::unique_ptr<UserDefaults> defauts;
    std::unique_ptr<ListeDesEtiquettes> liste;
    QWidget fenetre;
    QUndoStack pile;
    std::unique_ptr<DialoguesDesTags> dialogues;

    // The base fixture comes first, because the dialogs built at the end take a reference to its
    // library. They also take the tag list, which must be filled by then with the names and
    // colours the tests compare.
    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        defauts = std::make_unique<UserDefaults>(dossierDesReglages.path() + u"/preferences.json"_s);
        liste = std::make_unique<ListeDesEtiquettes>(defauts.get());
        liste->ajouter(u"Favoris"_s, CouleurDeTag::rouge);
        liste->ajouter(u"Été"_s);
        liste->ajouter(u"Plage"_s, CouleurDeTag::bleu);
        fenetre.resize(500, 400);
        fenetre.show();
        dialogues = std::make_unique<DialoguesDesTags>(&fenetre, *bibliotheque, *liste, &pile);
    }

    void TearDown() override
    {
        // The dialogs hold a reference to the library of the base fixture, so they go before that
        // fixture is taken down.
        dialogues.reset();
        PhotosDeLaListe::TearDown();
    }

    QStringList tags(const QString& lettre) const { return photo(lettre)->etiquettes(); }

    // Searches the dialog that is open now, by type; the default empty name accepts a child of
    // whatever object name. The result is null when no dialog is open or no child matches, and it
    // is valid only while that dialog lives.
    template <class T>
    T* enfant(const QString& nom = {}) const
    {
        return dialogues->dialogueAffiche() ? dialogues->dialogueAffiche()->findChild<T*>(nom) : nullptr;
    }

    // Compares the visible text exactly, accents and case included, so changing a button's wording
    // makes this return null. Several tests use the result without checking it and would crash
    // then.
    QPushButton* bouton(const QString& texte) const
    {
        if (!dialogues->dialogueAffiche())
            return nullptr;
        for (auto* b : dialogues->dialogueAffiche()->findChildren<QPushButton*>())
            if (b->text() == texte)
                return b;
        return nullptr;
    }
};

} // namespace

TEST_F(DesDialogues, createsATagTrimmedOrReusesItIgnoringCase)
{
    // Argument 0 of this signal is not looked at here; argument 1 is the tag name that was settled
    // on, which can differ in spaces or case from what was typed.
    QSignalSpy etiquetees(dialogues.get(), &DialoguesDesTags::etiqueter);
    dialogues->ouvrir(DialogueTag::creer({ids.value(u"B"_s)}));
    auto* champ = enfant<QLineEdit>();
    ASSERT_NE(champ, nullptr);
    enregistrerInstantanes(*dialogues->dialogueAffiche(), u"DialoguesDesTags-creation"_s);
    EXPECT_FALSE(bouton(u"Créer"_s)->isEnabled());
    // Two spaces before and one after the word: the button becomes enabled, and the list and the
    // signal must both receive "Voyage" without them.
    QTest::keyClicks(champ, u"  Voyage "_s);
    EXPECT_TRUE(bouton(u"Créer"_s)->isEnabled());
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_EQ(liste->noms(), (QStringList{u"Favoris"_s, u"Été"_s, u"Plage"_s, u"Voyage"_s}));
    ASSERT_EQ(etiquetees.count(), 1);
    EXPECT_EQ(etiquetees.at(0).at(1).toString(), u"Voyage"_s);
    EXPECT_EQ(dialogues->dialogue(), DialogueTag::aucun());
    EXPECT_EQ(pile.count(), 0) << "creating a tag is no undo step";

    // Typing "voyage" while "Voyage" exists adds nothing: the list stays at four names, yet the
    // signal is still sent, with the spelling of the list and not the one typed.
    dialogues->ouvrir(DialogueTag::creer({ids.value(u"C"_s)}));
    QTest::keyClicks(enfant<QLineEdit>(), u"voyage"_s);
    bouton(u"Créer"_s)->click();
    EXPECT_EQ(liste->noms().size(), 4);
    ASSERT_EQ(etiquetees.count(), 2);
    EXPECT_EQ(etiquetees.at(1).at(1).toString(), u"Voyage"_s);

    // Return in an empty field closes the sheet and creates nothing.
    dialogues->ouvrir(DialogueTag::creer());
    QTest::keyClick(enfant<QLineEdit>(), Qt::Key_Return);
    EXPECT_EQ(liste->noms().size(), 4);
    EXPECT_EQ(dialogues->dialogueAffiche(), nullptr);
}

TEST_F(DesDialogues, offersRenamingOnlyToAFreeName)
{
    dialogues->ouvrir(DialogueTag::renommer(u"Favoris"_s));
    auto* champ = enfant<QLineEdit>();
    ASSERT_NE(champ, nullptr);
    EXPECT_EQ(champ->text(), u"Favoris"_s);
    enregistrerInstantanes(*dialogues->dialogueAffiche(), u"DialoguesDesTags-renommage"_s);
    // A name is refused when it is blank once trimmed, or when another tag has it ignoring case:
    // "été" meets "Été", and "PLAGE " meets "Plage" after trimming. "FAVORIS" is allowed because
    // the only tag it matches is the one being renamed.
    const struct {
        const char* nom;
        bool permis;
    } cas[] = {{"", false}, {"   ", false}, {"été", false}, {"PLAGE ", false}, {"FAVORIS", true}, {"Préférés", true}};
    for (const auto& c : cas) {
        champ->setText(QString::fromUtf8(c.nom));
        EXPECT_EQ(bouton(u"Renommer"_s)->isEnabled(), c.permis) << c.nom;
    }
}

TEST_F(DesDialogues, renamesEverywhereAndUndoesWithTheFilter)
{
    QSignalSpy renommages(dialogues.get(), &DialoguesDesTags::apresRenommage);
    dialogues->ouvrir(DialogueTag::renommer(u"Favoris"_s));
    enfant<QLineEdit>()->setText(u" Préférés "_s);
    bouton(u"Renommer"_s)->click();
    // The renamed tag keeps its place at the head of the list, and below its colour, so a rename
    // is not a deletion followed by an addition at the end.
    EXPECT_EQ(liste->noms(), (QStringList{u"Préférés"_s, u"Été"_s, u"Plage"_s}));
    EXPECT_EQ(liste->couleur(u"Préférés"_s), CouleurDeTag::rouge);
    // D carries the tag twice and both copies are rewritten. F carries "favoris", which differs in
    // case and stays as it was: tags on photos are matched exactly, whereas names in the list are
    // compared ignoring case.
    EXPECT_EQ(tags(u"D"_s), (QStringList{u"Préférés"_s, u"Préférés"_s}));
    EXPECT_EQ(tags(u"F"_s), QStringList{u"favoris"_s});
    ASSERT_EQ(pile.count(), 1);
    EXPECT_EQ(pile.undoText(), u"Renommage du tag"_s);

    // One undo step covers the list, the colour and the photos together, which is why the stack
    // was expected to hold a single command for the whole rename.
    pile.undo();
    EXPECT_EQ(liste->noms(), (QStringList{u"Favoris"_s, u"Été"_s, u"Plage"_s}));
    EXPECT_EQ(liste->couleur(u"Favoris"_s), CouleurDeTag::rouge);
    EXPECT_EQ(tags(u"A"_s), QStringList{u"Favoris"_s});
    EXPECT_EQ(tags(u"D"_s), (QStringList{u"Favoris"_s, u"Favoris"_s}));
    pile.redo();
    EXPECT_EQ(tags(u"A"_s), QStringList{u"Préférés"_s});
    // The filter follows every change of name: the rename, its undo, its redo.
    ASSERT_EQ(renommages.count(), 3);
    // Joins the two arguments of the signal, old name then new name. The undo must send them
    // swapped, so that a filter on "Préférés" goes back to "Favoris".
    const auto paire = [&](int i) -> QString {
        return renommages.at(i).at(0).toString() + u"→"_s + renommages.at(i).at(1).toString();
    };
    EXPECT_EQ(paire(0), u"Favoris→Préférés"_s);
    EXPECT_EQ(paire(1), u"Préférés→Favoris"_s);
    EXPECT_EQ(paire(2), u"Favoris→Préférés"_s);

    // A change of case alone is a rename.
    EXPECT_TRUE(dialogues->renommerTag(u"Préférés"_s, u"PRÉFÉRÉS"_s));
    EXPECT_EQ(tags(u"A"_s), QStringList{u"PRÉFÉRÉS"_s});
    // "Plage" belongs to another tag and differs from "plage" by case alone, so the direct call is
    // refused just as the dialog's button would be.
    EXPECT_FALSE(dialogues->renommerTag(u"PRÉFÉRÉS"_s, u"plage"_s));
}

TEST_F(DesDialogues, undoingADeletionPutsTheTagBackInPlaceWithItsColour)
{
    QSignalSpy suppressions(dialogues.get(), &DialoguesDesTags::apresSuppression);
    dialogues->ouvrir(DialogueTag::supprimer(u"Favoris"_s));
    // The cast gives null for a dialog of another class, so the assertion checks the kind of
    // dialog as well as its presence before the text and the button role are read.
    auto* boite = qobject_cast<QMessageBox*>(dialogues->dialogueAffiche());
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->text(), u"Supprimer le tag « Favoris » ?"_s);
    EXPECT_EQ(dialogues->titreDeSuppression(), boite->text());
    QPushButton* supprimer = bouton(u"Supprimer"_s);
    ASSERT_NE(supprimer, nullptr);
    EXPECT_EQ(boite->buttonRole(supprimer), QMessageBox::DestructiveRole);
    enregistrerInstantanes(*boite, u"DialoguesDesTags-suppression"_s);
    supprimer->click();
    EXPECT_EQ(liste->noms(), (QStringList{u"Été"_s, u"Plage"_s}));
    // Both copies of the tag leave D, while F keeps its lower-case "favoris", with the same exact
    // matching as in a rename.
    EXPECT_EQ(tags(u"D"_s), QStringList{});
    EXPECT_EQ(tags(u"F"_s), QStringList{u"favoris"_s});
    EXPECT_EQ(suppressions.count(), 1);
    ASSERT_EQ(pile.count(), 1);
    EXPECT_EQ(pile.undoText(), u"Suppression du tag"_s);

    // A photo removed from the library meanwhile is skipped.
    contexte().remove(photo(u"A"_s));
    contexte().save();
    tourner();
    pile.undo();
    // "Favoris" was first in the list, so the undo must put it back there and not append it; its
    // red colour and the two copies on D come back in the same step.
    EXPECT_EQ(liste->noms(), (QStringList{u"Favoris"_s, u"Été"_s, u"Plage"_s}));
    EXPECT_EQ(liste->couleur(u"Favoris"_s), CouleurDeTag::rouge);
    EXPECT_EQ(tags(u"D"_s), (QStringList{u"Favoris"_s, u"Favoris"_s}));
    pile.redo();
    EXPECT_EQ(liste->noms(), (QStringList{u"Été"_s, u"Plage"_s}));
    EXPECT_EQ(tags(u"D"_s), QStringList{});
}

TEST_F(DesDialogues, worksWithoutUndoStack)
{
    // This instance gets a null stack and is called directly, without a dialog. The changes must
    // still be applied, and the fixture's own stack, which belongs to the other instance, must
    // stay empty.
    DialoguesDesTags sansPile(&fenetre, *bibliotheque, *liste, nullptr);
    EXPECT_TRUE(sansPile.renommerTag(u"Été"_s, u"Summer"_s));
    EXPECT_EQ(tags(u"E"_s), QStringList{u"Summer"_s});
    sansPile.supprimerTag(u"Summer"_s);
    EXPECT_EQ(tags(u"E"_s), QStringList{});
    EXPECT_EQ(pile.count(), 0);
}
