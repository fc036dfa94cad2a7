// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreAuxOperations.h"

#include "Library/Photos/RetraitDeLaBibliotheque.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/MainWindow/DialoguesContribues.h"
#include "Views/MainWindow/Operations/DialogueEffacement.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Erases the metadata of photos through the window's operations and checks the fields, the banner
// and the undo stack. A notice with photo ids fills the pending erase, the contributed dialog is
// made from it, and accepting that dialog runs the step; one test calls the operation directly
// instead. The fixture fills its photos before it opens the window, and `champs` turns a photo
// into named values so that whole states can be compared at once. The last test takes the dialog
// alone and sets and restores the language itself.
const QDateTime prise(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC);

// Two photos full of metadata, and a third left alone; the settings' defaults give a pseudonym
// and a copyright, no credit.
struct UnEffacement : FenetreAuxOperations {
    // The defaults differ from the photos' own values, "Moi" against "Quelqu'un", so a field set
    // back to its default can be told from one left alone. The three photos get the same values,
    // which lets a snapshot of one serve for the others.
    void SetUp() override
    {
        FenetreAuxOperations::SetUp();
        reglages->setDefaultPseudonym(u"Moi"_s);
        reglages->setDefaultCopyright(u"© Moi"_s);
        reglages->setDefaultCredit(QString());
        for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s}) {
            auto p = ajouter(lettre, lettre + u".jpg"_s);
            p->setCaptionEN(u"A robin"_s);
            p->setCity(u"Paris"_s);
            p->setTagsFR({u"oiseau"_s});
            p->setPseudonym(u"Quelqu'un"_s);
            p->setCredit(u"Agence"_s);
            p->setCopyright(u"© Quelqu'un"_s);
            p->setStatusRaw(u"pret"_s);
            p->setVisageIdentifiable(true);
            p->setDateTaken(prise);
            p->setLatitude(48.85);
            p->setLongitude(2.35);
            p->setEtiquettes({u"Favoris"_s});
        }
        ouvrir();
    }

    // What the table of the erase reads of a photo, by field.
    static QList<std::pair<const char*, QVariant>> champs(const Photo& p)
    {
        // An absent date or latitude becomes an invalid `QVariant`, which compares as different
        // from any real value, zero included.
        return {{"captionEN", p.captionEN()}, {"city", p.city()}, {"tagsFR", p.tagsFR()}, {"pseudonym", p.pseudonym()},
            {"credit", p.credit()}, {"copyright", p.copyright()}, {"statusRaw", p.statusRaw()},
            {"visageIdentifiable", p.visageIdentifiable()},
            {"dateTaken", p.dateTaken() ? QVariant(*p.dateTaken()) : QVariant()},
            {"latitude", p.latitude() ? QVariant(*p.latitude()) : QVariant()}, {"etiquettes", p.etiquettes()}};
    }
};

} // namespace

TEST_F(UnEffacement, askedByTheNoticeConfirmedEmptiesTheFieldsAndUndoRedoUndoGiveTheSameValues)
{
    const auto avant = champs(*photo(u"A"_s));
    // Three ids are sent and two photos stay pending: the random id matches no photo and is
    // dropped.
    Q_EMIT NotificationsPictavo::centre().pictavoEffacerMetadonnees({ids[u"B"_s], QUuid::createUuid(), ids[u"A"_s]});
    ASSERT_EQ(etat().pendingEffacement().size(), 2);

    DialoguesContribues dialogues;
    fenetre->operations().contribuer(dialogues);
    // The test owns the dialog although the window is passed to it. Deleting a child first is fine
    // in Qt, as it then leaves its parent's list.
    std::unique_ptr<QDialog> dialogue(dialogues.effacement(fenetre.get()));
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(dialogue->windowTitle(), u"Effacer les métadonnées de ces 2 photos ?"_s);
    // The dialog keeps the photos it was made for, whatever is asked afterwards.
    etat().setPendingEffacement({});
    dialogue->accept();

    const QList<std::pair<const char*, QVariant>> apres{{"captionEN", QString()}, {"city", QString()},
        {"tagsFR", QStringList()}, {"pseudonym", u"Moi"_s}, {"credit", QString()}, {"copyright", u"© Moi"_s},
        {"statusRaw", u"aTraiter"_s}, {"visageIdentifiable", false}, {"dateTaken", prise}, {"latitude", 48.85},
        {"etiquettes", QStringList{u"Favoris"_s}}};
    for (const QString& lettre : {u"A"_s, u"B"_s})
        EXPECT_EQ(champs(*photo(lettre)), apres) << lettre.toStdString();
    EXPECT_EQ(champs(*photo(u"C"_s)), avant) << "a photo not asked for is left alone";
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"Métadonnées de 2 photos effacées"_s);
    EXPECT_EQ(etat().banner()->message, u"Elles sont de nouveau « À traiter »."_s);
    EXPECT_EQ(pile().undoText(), u"Effacement des métadonnées"_s);

    // The second undo shows that a redo leaves the saved values intact.
    pile().undo();
    EXPECT_EQ(champs(*photo(u"A"_s)), avant);
    pile().redo();
    EXPECT_EQ(champs(*photo(u"A"_s)), apres);
    pile().undo();
    EXPECT_EQ(champs(*photo(u"B"_s)), avant);
    EXPECT_FALSE(contexte().hasChanges()) << "each step saved its values";
}

TEST_F(UnEffacement, ofOnePhotoSpeaksOfItAndAPhotoRemovedSinceIsSkippedByTheUndo)
{
    fenetre->operations().effacerLesMetadonnees(photos(u"AB"_s));
    // B leaves the library behind the step's back.
    retirerDeLaBibliotheque(photos(u"B"_s), contexte());
    // The step still refers to both photos; A gets its values back, while B is neither restored
    // nor put back into the library.
    pile().undo();
    EXPECT_EQ(photo(u"A"_s)->captionEN(), u"A robin"_s);
    EXPECT_EQ(presentes(), u"AC"_s);

    fenetre->operations().effacerLesMetadonnees(photos(u"C"_s));
    EXPECT_EQ(etat().banner()->title, u"Métadonnées effacées"_s);
    EXPECT_EQ(etat().banner()->message, u"Elle est de nouveau « À traiter »."_s);
}

TEST_F(UnEffacement, aNoticeNamingNoPhotoOfTheLibraryOrACancelChangesNothing)
{
    Q_EMIT NotificationsPictavo::centre().pictavoEffacerMetadonnees({QUuid::createUuid()});
    EXPECT_TRUE(etat().pendingEffacement().isEmpty());

    // Set directly, without a notice, to get a dialog to reject. No step may reach the undo stack.
    etat().setPendingEffacement(photos(u"A"_s));
    DialoguesContribues dialogues;
    fenetre->operations().contribuer(dialogues);
    std::unique_ptr<QDialog> dialogue(dialogues.effacement(fenetre.get()));
    dialogue->reject();
    EXPECT_EQ(photo(u"A"_s)->captionEN(), u"A robin"_s);
    EXPECT_EQ(pile().count(), 0);
}

TEST(DialogueEffacement, namesOnePhotoOrSeveral)
{
    const LangueInterface avant = langueCourante();
    definirLangueCourante(LangueInterface::francais);
    int confirme = 0;
    DialogueEffacement un(1, [&confirme] { ++confirme; });
    EXPECT_EQ(un.titre(), u"Effacer les métadonnées de cette photo ?"_s);
    EXPECT_TRUE(un.message().contains(u"la photo redevient"_s));
    un.show();
    enregistrerInstantanes(un, u"DialogueEffacement"_s);
    // The click already accepts the dialog; the further `accept` must not run the callback a
    // second time.
    un.boutonDestructif().click();
    un.accept();
    EXPECT_EQ(confirme, 1) << "accepted once, run once";

    DialogueEffacement plusieurs(4, [] {});
    EXPECT_EQ(plusieurs.titre(), u"Effacer les métadonnées de ces 4 photos ?"_s);
    EXPECT_TRUE(plusieurs.message().contains(u"les photos redeviennent"_s));
    definirLangueCourante(avant);
}
