// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/PagesLegales.h"
#include "Views/Aide/FeuilleLegale.h"
#include "Views/Aide/LogicielsLibres.h"
#include "support/SousLInterface.h"

#include "Views/support/Instantanes.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Reduces the sections to their titles, in order, so that a failed comparison prints a short list
// instead of whole legal texts.
QStringList titres(const QList<PagesLegales::Section>& sections)
{
    QStringList liste;
    for (const auto& section : sections)
        liste << section.titre;
    return liste;
}

TEST(TheLegalPages, holdTheirSectionsInFrenchAndInEnglish)
{
    // The number of licences is read from the program's own records, so the totals below follow
    // when a library is added. The assertion makes sure that there are some to look at.
    const auto licences = LogicielsLibres::licences().size();
    ASSERT_GT(licences, 0);
    // debut gives the first titles and nombre the total. The legal notices have four fixed
    // sections, one that lists the libraries and one per licence: 12 licences would make 17
    // sections. The other two pages are listed in full.
    const struct {
        PageLegale page;
        bool francais;
        QStringList debut;
        qsizetype nombre;
    } cas[] = {
        {PageLegale::mentions, true,
            {u"Éditeur"_s, u"Hébergement"_s, u"Propriété intellectuelle"_s, u"Conditions et données"_s,
                u"Logiciels libres"_s},
            4 + 1 + licences},
        {PageLegale::mentions, false,
            {u"Publisher"_s, u"Hosting"_s, u"Intellectual property"_s, u"Terms and data"_s, u"Open-source software"_s},
            4 + 1 + licences},
        {PageLegale::cgv, true,
            {u"1. Objet"_s, u"2. Le service"_s, u"3. Compte"_s, u"4. Prix"_s, u"5. Commande et paiement"_s,
                u"6. Utilisation des crédits"_s, u"7. Droit de rétractation"_s, u"8. Responsabilité"_s,
                u"9. Données personnelles"_s, u"10. Litiges"_s},
            10},
        {PageLegale::cgv, false,
            {u"1. Purpose"_s, u"2. The service"_s, u"3. Account"_s, u"4. Prices"_s, u"5. Ordering and payment"_s,
                u"6. Using credits"_s, u"7. Right of withdrawal"_s, u"8. Liability"_s, u"9. Personal data"_s,
                u"10. Disputes"_s},
            10},
        {PageLegale::confidentialite, true,
            {u"Responsable du traitement"_s, u"Vos photos restent sur votre ordinateur"_s,
                u"Ce qui part pour une analyse"_s, u"Ce que nous conservons"_s, u"Prestataires"_s,
                u"Finalités et bases légales"_s, u"Durées de conservation"_s, u"Cookies et mesure d’audience"_s,
                u"Vos droits"_s},
            9},
        {PageLegale::confidentialite, false,
            {u"Data controller"_s, u"Your photos stay on your computer"_s, u"What is sent for an analysis"_s,
                u"What we keep"_s, u"Service providers"_s, u"Purposes and legal bases"_s, u"Retention"_s,
                u"Cookies and analytics"_s, u"Your rights"_s},
            9},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(PagesLegales::rawValue(c.page).toStdString() + (c.francais ? " fr" : " en"));
        // Lasts for one turn, so the language of a case does not leak into the next. The sections
        // are asked for without a language and must follow the interface.
        SousLInterface langue(c.francais ? LangueInterface::francais : LangueInterface::anglais);
        const auto sections = PagesLegales::sections(c.page);
        ASSERT_EQ(c.nombre, sections.size());
        // Cutting the list to the length of debut leaves out the licence titles, which are checked
        // by their prefix below.
        EXPECT_EQ(c.debut, titres(sections).mid(0, c.debut.size()));
        for (const auto& section : sections)
            EXPECT_FALSE(section.texte.trimmed().isEmpty()) << section.titre.toStdString();
        // The licence sections come last.
        for (qsizetype i = 5; i < sections.size() && c.page == PageLegale::mentions; ++i)
            EXPECT_TRUE(sections[i].titre.startsWith(u"Licence — "_s)) << sections[i].titre.toStdString();
    }
}

TEST(TheLegalPages, showTheEnglishTextToEveryInterfaceButTheFrenchOne)
{
    // Each language is compared with the fixed English text as a whole, titles and contents, so a
    // page half translated would fail.
    for (const auto langue :
        {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois}) {
        SousLInterface sous(langue);
        EXPECT_EQ(PagesLegales::sectionsFixes(PageLegale::cgv, false), PagesLegales::sections(PageLegale::cgv));
    }
    // The loop's own language object is gone by now, so French is set on its own here and not on
    // top of Chinese.
    SousLInterface sous(LangueInterface::francais);
    EXPECT_EQ(PagesLegales::sectionsFixes(PageLegale::cgv, true), PagesLegales::sections(PageLegale::cgv));
}

// Every page, in every interface language, is written out: no bracketed blank is left to fill.
// The licence texts are quoted as their authors publish them (some hold their own templates) and
// are left out of the check.
TEST(TheLegalPages, holdNoBlankToFillInAnyLanguage)
{
    // Going through the vocabulary's own list means that a language added to it is checked without
    // a change here.
    for (const LangueInterface langue : Vocabulaire<LangueInterface>::cas) {
        SousLInterface sous(langue);
        for (const PageLegale page : PagesLegales::toutes()) {
            SCOPED_TRACE(rawValue(langue).toStdString() + " " + PagesLegales::rawValue(page).toStdString());
            for (const auto& section : PagesLegales::sections(page)) {
                if (section.titre.startsWith(u"Licence — "_s))
                    continue;
                // Titles are checked as well as texts. The opening bracket is enough to find a
                // blank, and the two phrases find one written without brackets.
                for (const QString& texte : {section.titre, section.texte}) {
                    EXPECT_FALSE(texte.contains(u'[')) << texte.toStdString();
                    EXPECT_FALSE(texte.contains(u"compléter"_s) || texte.contains(u"to be completed"_s))
                        << texte.toStdString();
                }
            }
        }
    }
    // The legal notices say under which licence the program is distributed.
    for (const bool francais : {true, false})
        EXPECT_TRUE(PagesLegales::sectionsFixes(PageLegale::mentions, francais)
                        .constFirst()
                        .texte.contains(u"GPL-3.0-or-later"_s));
}

TEST(TheOpenSourceNotices, listEveryLibraryThenEachLicenceText)
{
    // The language is passed as an argument here, so no interface language needs to be set.
    for (const bool francais : {true, false}) {
        const auto notices = PagesLegales::logicielsLibres(francais);
        // The first notice is the list of libraries, which is why licence i is compared with
        // notice i + 1 below.
        ASSERT_EQ(1 + LogicielsLibres::licences().size(), notices.size());
        EXPECT_EQ(francais ? u"Logiciels libres"_s : u"Open-source software"_s, notices[0].titre);
        const QString introduction = francais
            ? u"Pictavo s’appuie sur des bibliothèques libres"_s
            : u"Pictavo relies on open-source libraries, used under their licences."_s;
        EXPECT_TRUE(notices[0].texte.startsWith(introduction));
        // Drops the introduction, up to the first blank line, and keeps all that follows:
        // "a\n\nb\n\nc" gives "b\n\nc". What remains must be the lines of the libraries and
        // nothing else.
        const QString blocs = notices[0].texte.section(u"\n\n"_s, 1);
        QStringList attendus;
        for (const LogicielLibre& logiciel : LogicielsLibres::enregistres())
            attendus << LogicielsLibres::ligneDeLogiciel(logiciel);
        EXPECT_EQ(attendus.join(u'\n'), blocs);
        for (qsizetype i = 0; i < LogicielsLibres::licences().size(); ++i) {
            EXPECT_EQ(u"Licence — "_s + LogicielsLibres::licences()[i].libelle, notices[i + 1].titre);
            EXPECT_EQ(LogicielsLibres::licences()[i].texte, notices[i + 1].texte);
        }
    }
}

TEST(TheOpenSourceNotices, nameEachLibraryByTheLastPieceOfItsAddress)
{
    // A slash at the end is ignored, so the second address gives glib and not an empty name. An
    // address with no piece at all, empty or made of slashes, falls back on the recorded name.
    const struct {
        QString adresse;
        QString nom;
    } cas[] = {
        {u"https://github.com/zeux/pugixml"_s, u"pugixml"_s},
        {u"https://gitlab.gnome.org/GNOME/glib/"_s, u"glib"_s},
        {u""_s, u"Nom propre"_s},
        {u"///"_s, u"Nom propre"_s},
    };
    for (const auto& c : cas) {
        const LogicielLibre logiciel{u"Nom propre"_s, u"1.2"_s, c.adresse, u"MIT"_s, u"2020 Quelqu'un"_s, {}};
        EXPECT_EQ(c.nom, LogicielsLibres::nomAffiche(logiciel));
        // The format is fixed to the character: a bullet with name, version and licence, then the
        // holders and the address on lines indented by two spaces.
        EXPECT_EQ(u"• "_s + c.nom + u" 1.2 — MIT\n  2020 Quelqu'un\n  "_s + c.adresse,
            LogicielsLibres::ligneDeLogiciel(logiciel));
    }
}

// Every shared library this program names, that the program of the application names too, has its
// record; the test harness's own libraries (Qt Test, the HTTP server of the stand-ins, the TLS of the
// tests' own servers, the sanitizers' runtimes) are not the application's, whose TLS comes through
// libcurl and libssh.
TEST(TheOpenSourceNotices, haveARecordForEveryLinkedLibrary)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' unoptimised builds keep libraries that the program's build leaves out";
#endif
    QProcess readelf;
    // Reads the dynamic section of the running test program itself, so the list is that of the
    // libraries really linked. This needs readelf on the machine.
    readelf.start(u"readelf"_s, {u"-d"_s, u"-W"_s, QCoreApplication::applicationFilePath()});
    // Also false when readelf could not be started, which stops the test here with no list to
    // compare.
    ASSERT_TRUE(readelf.waitForFinished(20000));
    const QString sortie = QString::fromUtf8(readelf.readAllStandardOutput());
    // Captures the name between the brackets: a line with (NEEDED) and "Shared library:
    // [libcurl.so.4]" gives libcurl.so.4.
    static const QRegularExpression besoin(uR"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"_s);
    // The name must match from its start up to the first dot, so libssl.so.3 is left out while
    // libssh.so.4 is kept and needs a record.
    static const QRegularExpression duBanc(uR"(^(libQt6Test|libcpp-httplib|libssl|libasan|libubsan|libtsan|liblsan)\.)"_s);
    QStringList liees;
    for (auto it = besoin.globalMatch(sortie); it.hasNext();) {
        const QString nom = it.next().captured(1);
        if (!duBanc.match(nom).hasMatch())
            liees << nom;
    }
    // If the output changed form and nothing matched, the loop over the libraries would pass
    // without checking a single one. This minimum prevents that.
    ASSERT_GT(liees.size(), 10) << sortie.toStdString();
    QStringList enregistrees;
    for (const LogicielLibre& logiciel : LogicielsLibres::enregistres()) {
        // One record may cover several shared libraries, so their names are gathered in one list
        // before the search.
        enregistrees += logiciel.bibliotheques;
        EXPECT_FALSE(logiciel.version.isEmpty()) << logiciel.nom.toStdString();
        EXPECT_TRUE(logiciel.adresse.startsWith(u"https://"_s)) << logiciel.nom.toStdString();
        EXPECT_FALSE(logiciel.licence.isEmpty()) << logiciel.nom.toStdString();
        EXPECT_FALSE(logiciel.titulaires.isEmpty()) << logiciel.nom.toStdString();
    }
    // The check goes one way: a linked library needs a record, but a record may name a library
    // that this test program does not link.
    for (const QString& nom : liees)
        EXPECT_TRUE(enregistrees.contains(nom)) << nom.toStdString() << " has no record: run tools/logiciels-libres.py";

    // Sorted by name; every text named once, by the libraries it covers.
    QStringList noms;
    for (const LogicielLibre& logiciel : LogicielsLibres::enregistres())
        noms << logiciel.nom;
    // A copy is sorted without regard to case and compared with the original, so the records
    // themselves must already be in order.
    QStringList tries = noms;
    std::sort(tries.begin(), tries.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(tries, noms);
    QStringList textes;
    for (const EntreeDeLicence& entree : LogicielsLibres::licences()) {
        // The text is looked for before it is added to the list, so a licence is compared with
        // those before it and not with itself.
        EXPECT_FALSE(textes.contains(entree.texte)) << entree.libelle.toStdString();
        // A lower limit on the length catches a record that holds a mere name or a stub in place
        // of the licence text.
        EXPECT_GT(entree.texte.size(), 40) << entree.libelle.toStdString();
        textes << entree.texte;
    }
}

TEST(TheLegalSheet, writesTheVersionDateInTheInterfacesLanguage)
{
    // The two cases differ in the name of the month as well as in the words around it, so the date
    // itself must follow the language.
    const struct {
        LangueInterface langue;
        QString ligne;
    } cas[] = {
        {LangueInterface::francais, u"Version du 30 octobre 2026"_s},
        {LangueInterface::anglais, u"Version of 30 October 2026"_s},
    };
    for (const auto& c : cas) {
        SousLInterface langue(c.langue);
        for (const PageLegale page : PagesLegales::toutes()) {
            FeuilleLegale feuille(page);
            // The version line closes the sheet on each of the pages, whatever the number of
            // sections before it.
            EXPECT_EQ(c.ligne, feuille.paragraphes().constLast());
        }
    }
}

TEST(TheLegalSheet, showsTheNoteOnLanguagesOnlyInGermanSpanishAndChinese)
{
    const QString note = u"Ces pages n'existent qu'en français et en anglais ; la version française fait foi."_s;
    for (const LangueInterface langue : Vocabulaire<LangueInterface>::cas) {
        SousLInterface sous(langue);
        FeuilleLegale feuille(PageLegale::confidentialite);
        const QStringList paragraphes = feuille.paragraphes();
        // French and English readers get a text in their own language; the others read the English
        // text and need to be told why.
        const bool avecNote = langue != LangueInterface::francais && langue != LangueInterface::anglais;
        SCOPED_TRACE(rawValue(langue).toStdString());
        if (avecNote) {
            EXPECT_EQ(traduire(note), paragraphes.constFirst());
            // Guards the line above: if a translation were missing and traduire() gave back the
            // French sentence, both sides would still be equal.
            EXPECT_NE(note, paragraphes.constFirst()) << "the note is translated";
            // With the note in first place, the title of the first section moves to index 1.
            EXPECT_EQ(u"Data controller"_s, paragraphes[1]);
        } else {
            EXPECT_EQ(langue == LangueInterface::francais ? u"Responsable du traitement"_s : u"Data controller"_s,
                paragraphes.constFirst());
        }
        // The note, a title and a text per section, the version line.
        EXPECT_EQ((avecNote ? 1 : 0) + 2 * 9 + 1, paragraphes.size());
    }
}

TEST(TheLegalSheet, isSixHundredWideAndFitsTheScreen)
{
    // The height is the visible height less 120, with a maximum of 720: 840 gives 720, 839 gives
    // 719 and 700 gives 580, while 1080 stays at 720. With no screen to measure, it is 680.
    const struct {
        std::optional<int> visible;
        int hauteur;
    } cas[] = {{1080, 720}, {840, 720}, {839, 719}, {700, 580}, {std::nullopt, 680}};
    for (const auto& c : cas)
        EXPECT_EQ(c.hauteur, FeuilleLegale::hauteurPour(c.visible)) << c.visible.value_or(-1);

    SousLInterface langue(LangueInterface::francais);
    FeuilleLegale feuille(PageLegale::cgv);
    disposer(feuille);
    EXPECT_EQ(600, feuille.width());
    // The expected height is computed from the screen in use, so the test passes on a small
    // display as well as on a large one.
    EXPECT_EQ(
        FeuilleLegale::hauteurPour(QGuiApplication::primaryScreen()->availableGeometry().height()), feuille.height());
    EXPECT_EQ(Qt::WindowModal, feuille.windowModality());
    EXPECT_EQ(u"Conditions générales de vente"_s, feuille.titre()->text());
    // The text can be selected with the mouse, so a reader can copy a passage or an address from
    // it.
    EXPECT_TRUE(feuille.texte()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(Qt::ScrollBarAlwaysOn, feuille.texte()->verticalScrollBarPolicy());
    enregistrerInstantanes(feuille, u"FeuilleLegale-cgv"_s);
}

TEST(TheLegalSheet, closesOnFermerAndOnReturn)
{
    SousLInterface langue(LangueInterface::francais);
    {
        // Each way of closing has its own sheet and its own spy, because a sheet that has been
        // closed could not show that the second way works too.
        FeuilleLegale feuille(PageLegale::mentions);
        disposer(feuille);
        QSignalSpy fin(&feuille, &QDialog::finished);
        EXPECT_EQ(u"Fermer"_s, feuille.boutonFermer()->text());
        feuille.boutonFermer()->click();
        EXPECT_EQ(1, fin.size());
        EXPECT_FALSE(feuille.isVisible());
    }
    {
        FeuilleLegale feuille(PageLegale::mentions);
        disposer(feuille);
        QSignalSpy fin(&feuille, &QDialog::finished);
        // The key is sent to the sheet and not to the button, so Return must close it wherever the
        // focus is.
        QTest::keyClick(&feuille, Qt::Key_Return);
        EXPECT_EQ(1, fin.size());
    }
}

} // namespace
