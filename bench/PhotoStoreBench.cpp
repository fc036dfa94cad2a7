// SPDX-License-Identifier: GPL-3.0-or-later
// The photo store at 100,000 photos, beside the floor of plain SQLite on the same rows: inserting
// them in one save, loading them all (time and bytes per photo), fetching ten by identifier,
// counting a status, reading two properties of every photo, SQLite's quick check of the file,
// and the main thread's share of an import save of 500 photos. The start of the program on that
// library is timed beside the sqlite3 command's sorted select of the same table, in turns; its
// window's first frames are timed under an X server of its own.
#include "BancsAvecQt.h"
#include "Library/Photos/Bibliotheque.h"
#include "platform/Store/AreneDeValeurs.h"

#include "LancerUnProgramme.h"
#include "MagasinTemporaire.h"
#include "PlancherSQLite.h"
#include "support/CheminDuProgramme.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>

#include <random>
#include <string_view>
#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;

std::shared_ptr<Photo> photoRemplie(int i)
{
    auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
        QStringLiteral("/home/photographe/Photos/2026/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
    photo->setTitre(QStringLiteral("Fishermen mending nets at dawn in the harbour %1").arg(i));
    photo->setCaptionEN(QStringLiteral(
        "Fishermen mend their nets on the quay at dawn before the boats go out; gulls wait on the harbour wall."));
    photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("fishermen"), QStringLiteral("nets"),
        QStringLiteral("dawn"), QStringLiteral("boats")});
    photo->setCity(QStringLiteral("Concarneau"));
    photo->setCountry(QStringLiteral("France"));
    photo->setDateTaken(QDateTime::currentDateTimeUtc());
    photo->setLatitude(47.87);
    photo->setLongitude(-3.92);
    photo->setStatusRaw(
        i % 3 == 0 ? QStringLiteral("pret") : (i % 3 == 1 ? QStringLiteral("aTraiter") : QStringLiteral("erreur")));
    photo->setImportBatchName(QStringLiteral("Lot %1").arg(i / 500));
    photo->setAutresLangues(
        QByteArrayLiteral("{\"de\":{\"legende\":\"Fischer\",\"motsCles\":[\"Hafen\"],\"titre\":\"Fischer\"}}"));
    return photo;
}

// The heap in use, and the arenas where the store keeps the records it reads.
size_t octetsAlloues()
{
    const struct mallinfo2 tas = mallinfo2();
    return tas.uordblks + tas.hblkhd + AreneDeValeurs::octetsDeToutesLesArenes();
}

// One store of 100,000 photos shared by the reading benchmarks, and its identifiers; closed once
// filled, as each benchmark opens its own.
struct Bibliotheque100000 {
    MagasinTemporaire magasin;
    std::vector<QUuid> identifiants = magasin.remplir(nombreDePhotos, photoRemplie);

    Bibliotheque100000() { magasin.conteneur.reset(); }
    static Bibliotheque100000& instance()
    {
        static Bibliotheque100000 bibliotheque;
        return bibliotheque;
    }
};

void BM_Plancher_Inserer(benchmark::State& state)
{
    std::vector<PlancherSQLite::Ligne> lignes;
    {
        sqlite3* base = PlancherSQLite::ouvrir(Bibliotheque100000::instance().magasin.configuration.chemin);
        lignes = PlancherSQLite::lire(base, Photo::entite());
        sqlite3_close(base);
    }
    for (auto _ : state) {
        state.PauseTiming();
        MagasinTemporaire magasin; // the same table and indexes
        magasin.conteneur.reset();
        sqlite3* base = PlancherSQLite::ouvrir(magasin.configuration.chemin);
        state.ResumeTiming();
        PlancherSQLite::inserer(base, Photo::entite(), lignes);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_Inserer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsererEtEnregistrer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MagasinTemporaire magasin;
        auto& conteneur = magasin.conteneur;
        QList<std::shared_ptr<Photo>> photos;
        for (int i = 0; i < nombreDePhotos; ++i)
            photos.push_back(photoRemplie(i));
        state.ResumeTiming();
        for (const auto& photo : std::as_const(photos))
            conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
        state.PauseTiming();
        photos.clear();
        conteneur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsererEtEnregistrer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Plancher_ChargerTout(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    for (auto _ : state) {
        const size_t avant = octetsAlloues();
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        auto lignes = PlancherSQLite::lire(base, Photo::entite());
        if (lignes.size() != nombreDePhotos)
            state.SkipWithError("wrong count");
        state.counters["octetsParPhoto"] = double(octetsAlloues() - avant) / nombreDePhotos;
        state.PauseTiming();
        sqlite3_close(base);
        lignes.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_ChargerTout)->Unit(benchmark::kMillisecond)->Iterations(3);

// SQLite's quick check of the whole store file (every page read, no index compared with its
// table), on a fresh connection each time; the file's size beside it.
void BM_VerificationRapide(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    for (auto _ : state) {
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        sqlite3_stmt* verification = nullptr;
        sqlite3_prepare_v2(base, "PRAGMA quick_check", -1, &verification, nullptr);
        if (sqlite3_step(verification) != SQLITE_ROW
            || std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(verification, 0))) != "ok")
            state.SkipWithError("quick check failed");
        sqlite3_finalize(verification);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
    state.counters["megaOctets"] = double(QFileInfo(chemin).size()) / 1e6;
}
BENCHMARK(BM_VerificationRapide)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every row of the photo table stepped through once without decoding, the read that any full
// load of the library makes anyway, for comparison with the check.
void BM_Plancher_ParcourirLesLignes(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(Photo::entite().table()).toUtf8();
    for (auto _ : state) {
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        sqlite3_stmt* lecture = nullptr;
        sqlite3_prepare_v2(base, sql.constData(), -1, &lecture, nullptr);
        int lignes = 0;
        while (sqlite3_step(lecture) == SQLITE_ROW)
            ++lignes;
        if (lignes != nombreDePhotos)
            state.SkipWithError("wrong count");
        sqlite3_finalize(lecture);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_ParcourirLesLignes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChargerToutesLesPhotos(benchmark::State& state)
{
    const auto configuration = Bibliotheque100000::instance().magasin.configuration;
    for (auto _ : state) {
        // Opening the store and fetching every photo, newest first, as the library list does.
        const size_t avant = octetsAlloues();
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
        auto photos = conteneur->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        if (photos.size() != nombreDePhotos)
            state.SkipWithError("wrong count");
        state.counters["octetsParPhoto"] = double(octetsAlloues() - avant) / nombreDePhotos;
        benchmark::DoNotOptimize(photos);
        state.PauseTiming();
        photos.clear();
        conteneur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChargerToutesLesPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

// One run of a program, its output thrown away: wall and processor seconds, peak memory.
struct Course {
    bool reussie = false;
    double secondes = 0;
    double processeur = 0;
    double megaOctets = 0;
};

// The null-ended table of C strings that execve takes, pointing into `textes`.
std::vector<char*> pointeursPourExec(const std::vector<std::string>& textes)
{
    std::vector<char*> pointeurs;
    pointeurs.reserve(textes.size() + 1);
    for (const auto& t : textes)
        pointeurs.push_back(const_cast<char*>(t.c_str()));
    pointeurs.push_back(nullptr);
    return pointeurs;
}

Course courir(const std::vector<std::string>& arguments, const std::vector<std::string>& environnement)
{
    std::vector<char*> argv = pointeursPourExec(arguments);
    std::vector<char*> envp = pointeursPourExec(environnement);
    const auto debut = std::chrono::steady_clock::now();
    const pid_t enfant = fork();
    if (enfant == 0) {
        const int rien = open("/dev/null", O_RDWR);
        dup2(rien, 0);
        dup2(rien, 1);
        dup2(rien, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Course course;
    int statut = 0;
    rusage usage{};
    if (enfant < 0 || wait4(enfant, &statut, 0, &usage) != enfant)
        return course;
    course.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    course.processeur = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    course.megaOctets = double(usage.ru_maxrss) / 1024.0;
    course.reussie = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return course;
}

double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs.empty() ? 0 : valeurs[valeurs.size() / 2];
}

// A home of its own for the program's starts: data, settings and runtime folders in a scratch
// folder, the library of 100,000 photos copied where the program looks for it.
struct MaisonDeLancement {
    QTemporaryDir maison;
    QString magasin = maison.filePath(QStringLiteral("donnees/Pictavo/default.store"));

    MaisonDeLancement()
    {
        QDir().mkpath(maison.filePath(QStringLiteral("donnees/Pictavo")));
        QDir().mkpath(maison.filePath(QStringLiteral("config")));
        QDir().mkpath(maison.filePath(QStringLiteral("execution")));
        QFile::setPermissions(
            maison.filePath(QStringLiteral("execution")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(Bibliotheque100000::instance().magasin.configuration.chemin, magasin);
    }

    // The environment of a start in this home; `affichage` is an X display, else the start has no
    // window.
    [[nodiscard]] std::vector<std::string> environnement(const std::string& affichage = {}) const
    {
        std::vector<std::string> variables{"HOME=" + maison.path().toStdString(),
            "XDG_DATA_HOME=" + maison.filePath(QStringLiteral("donnees")).toStdString(),
            "XDG_CONFIG_HOME=" + maison.filePath(QStringLiteral("config")).toStdString(),
            "XDG_RUNTIME_DIR=" + maison.filePath(QStringLiteral("execution")).toStdString(),
            "DBUS_SESSION_BUS_ADDRESS=disabled:"};
        if (affichage.empty()) {
            variables.emplace_back("QT_QPA_PLATFORM=offscreen");
        } else {
            variables.push_back("DISPLAY=" + affichage);
            variables.emplace_back("QT_QPA_PLATFORM=xcb");
            variables.emplace_back("PICTAVO_MARQUES_DE_LANCEMENT=1");
        }
        return variables;
    }
};

// The whole start of the program (settings, safety copy, store, thumbnail mover, migrations, the
// photo list) on the library of 100,000 photos, against the sqlite3 command selecting every
// column of the same table sorted as the list is: taking turns, medians of the runs. ratio is
// ours over sqlite3's (wall), ratio_cpu the same for processor time; Mo is our peak memory.
void BM_Demarrage_ContreSqlite3(benchmark::State& state)
{
    const MaisonDeLancement maison;
    const std::vector<std::string> environnement = maison.environnement();
    const std::vector<std::string> nous{cheminDuProgramme()};
    const std::vector<std::string> eux{"/usr/bin/sqlite3", maison.magasin.toStdString(),
        QStringLiteral("SELECT * FROM %1 ORDER BY ZIMPORTEDAT DESC").arg(Photo::entite().table()).toStdString()};
    (void)courir(nous, environnement); // the first start files the library away and warms the cache
    std::vector<double> nosSecondes, leursSecondes, nosProcesseurs, leursProcesseurs, megaOctets, ratios, ratiosCpu;
    for (auto _ : state) {
        const Course notre = courir(nous, environnement);
        const Course leur = courir(eux, environnement);
        if (!notre.reussie || !leur.reussie) {
            state.SkipWithError("a start failed");
            break;
        }
        state.SetIterationTime(notre.secondes);
        nosSecondes.push_back(notre.secondes * 1e3);
        leursSecondes.push_back(leur.secondes * 1e3);
        nosProcesseurs.push_back(notre.processeur * 1e3);
        leursProcesseurs.push_back(leur.processeur * 1e3);
        megaOctets.push_back(notre.megaOctets);
        ratios.push_back(notre.secondes / leur.secondes);
        ratiosCpu.push_back(notre.processeur / leur.processeur);
    }
    state.counters["nous_ms"] = mediane(nosSecondes);
    state.counters["sqlite3_ms"] = mediane(leursSecondes);
    state.counters["ratio"] = mediane(ratios);
    state.counters["nous_cpu_ms"] = mediane(nosProcesseurs);
    state.counters["sqlite3_cpu_ms"] = mediane(leursProcesseurs);
    state.counters["ratio_cpu"] = mediane(ratiosCpu);
    state.counters["nous_Mo"] = mediane(megaOctets);
}
BENCHMARK(BM_Demarrage_ContreSqlite3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// An X server of its own (Xvfb on a display it picks), for the starts with a window; ended with
// the object.
class EcranVirtuel {
public:
    EcranVirtuel()
    {
        int tube[2];
        if (pipe(tube) != 0)
            return;
        serveur = fork();
        if (serveur == 0) {
            close(tube[0]);
            const int rien = open("/dev/null", O_RDWR);
            dup2(rien, 0);
            dup2(rien, 1);
            dup2(rien, 2);
            const std::string descripteur = std::to_string(tube[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", descripteur.c_str(), "-screen", "0", "1600x1000x24", "-nolisten",
                "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tube[1]);
        // The server writes its display number once it takes connections.
        std::string numero;
        char c = 0;
        while (read(tube[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(tube[0]);
        if (!numero.empty())
            affichage = ":" + numero;
    }
    ~EcranVirtuel()
    {
        if (serveur > 0) {
            kill(serveur, SIGTERM);
            waitpid(serveur, nullptr, 0);
        }
    }
    EcranVirtuel(const EcranVirtuel&) = delete;
    EcranVirtuel& operator=(const EcranVirtuel&) = delete;

    std::string affichage; // empty when the server did not start

private:
    pid_t serveur = -1;
};

long long horlogeMonotone()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// The processor time a running process has used so far, in milliseconds; -1 when unknown.
double processeurMs(pid_t processus)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processus));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray ligne = stat.readAll();
    // The fields after the command's name, which ends at the last parenthesis: utime and stime
    // are the 12th and 13th of them.
    const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
    if (champs.size() < 13)
        return -1;
    return double(champs[11].toLongLong() + champs[12].toLongLong()) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// The moments the program marks when asked (PICTAVO_MARQUES_DE_LANCEMENT), in milliseconds after
// the launch, and the processor time used by the whole list's frame; negative when not reached.
struct PremieresImages {
    double magasinMs = -1; // the store open
    double imageMs = -1;   // the window's first frame
    double photosMs = -1;  // the first frame with photos
    double listeMs = -1;   // the first frame with the whole list
    double processeurMs = -1;
    double processeurPhotosMs = -1;
    std::string sortie; // what else the program wrote to its standard error, its end only
};

// Starts the program, reads its marks from its standard error until the list is painted (a minute
// at most), then ends it.
PremieresImages courirJusquALaListe(
    const std::vector<std::string>& arguments, const std::vector<std::string>& environnement)
{
    std::vector<char*> argv = pointeursPourExec(arguments);
    std::vector<char*> envp = pointeursPourExec(environnement);
    PremieresImages images;
    int tube[2];
    if (pipe(tube) != 0)
        return images;
    const long long debut = horlogeMonotone();
    const pid_t enfant = fork();
    if (enfant == 0) {
        close(tube[0]);
        const int rien = open("/dev/null", O_RDWR);
        dup2(rien, 0);
        dup2(rien, 1);
        dup2(tube[1], 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(tube[1]);
    if (enfant < 0) {
        close(tube[0]);
        return images;
    }
    QByteArray lu;
    const long long limite = debut + 60'000'000'000LL;
    while (images.listeMs < 0 && horlogeMonotone() < limite) {
        pollfd attente{tube[0], POLLIN, 0};
        if (poll(&attente, 1, 1000) <= 0)
            continue;
        char morceau[4096];
        const ssize_t n = read(tube[0], morceau, sizeof morceau);
        if (n <= 0)
            break; // the program ended
        lu.append(morceau, n);
        qsizetype fin = 0;
        while ((fin = lu.indexOf('\n')) >= 0) {
            const QList<QByteArray> mots = lu.left(fin).split(' ');
            lu.remove(0, fin + 1);
            if (mots.size() != 3 || mots[0] != "pictavo-marque") {
                images.sortie = (images.sortie + mots.join(' ').toStdString() + '\n');
                if (images.sortie.size() > 2000)
                    images.sortie.erase(0, images.sortie.size() - 2000);
                continue;
            }
            const double ms = double(mots[2].toLongLong() - debut) / 1e6;
            if (mots[1] == "magasin-ouvert")
                images.magasinMs = ms;
            else if (mots[1] == "premiere-image")
                images.imageMs = ms;
            else if (mots[1] == "premieres-photos") {
                images.photosMs = ms;
                images.processeurPhotosMs = processeurMs(enfant);
            } else if (mots[1] == "liste-peinte") {
                images.listeMs = ms;
                images.processeurMs = processeurMs(enfant);
            }
        }
    }
    kill(enfant, SIGKILL);
    waitpid(enfant, nullptr, 0);
    close(tube[0]);
    return images;
}

// The program's own window on the library of 100,000 photos, under an X server of its own, as the
// program marks its moments: the first frame with photos after the store opened (photos_ms, the
// timed figure: what the user waits for once the library is there, against a goal of one second),
// and from the launch: the store open (magasin_ms), the window's first frame (image_ms), the first
// photos (premieres_ms) and the whole list (liste_ms); cpu_ms and cpu_photos_ms are its processor
// time by the whole list's frame and by the first photos' frame. The
// returning user's start (0) comes after a first start that did the one-time chores; the first
// start over an existing library (1) runs them, each iteration over a fresh copy and settings.
void BM_PremiereImageDuProgramme(benchmark::State& state)
{
    const bool premierLancement = state.range(0) == 1;
    const EcranVirtuel ecran;
    if (ecran.affichage.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const std::vector<std::string> nous{cheminDuProgramme()};
    auto maison = std::make_unique<MaisonDeLancement>();
    if (!premierLancement) {
        // The chores of a first start, done and saved, then a start with the window.
        (void)courir(nous, maison->environnement());
        (void)courirJusquALaListe(nous, maison->environnement(ecran.affichage));
        // A copy of that home for the launches of scripts/premiere-image.py, when asked.
        if (const QString copie = qEnvironmentVariable("PICTAVO_BANC_COPIE_DE_LA_MAISON"); !copie.isEmpty())
            (void)lancer(
                QStringLiteral("cp"), {QStringLiteral("-a"), maison->maison.path() + QStringLiteral("/."), copie});
    }
    std::vector<double> magasins, images, premieres, apresLeMagasin, listes, processeurs, processeursPhotos;
    for (auto _ : state) {
        if (premierLancement) {
            state.PauseTiming();
            maison = std::make_unique<MaisonDeLancement>();
            state.ResumeTiming();
        }
        const PremieresImages mesure = courirJusquALaListe(nous, maison->environnement(ecran.affichage));
        if (mesure.magasinMs < 0 || mesure.imageMs < 0 || mesure.photosMs < 0 || mesure.listeMs < 0) {
            state.SkipWithError(
                ("the program marked no store, first frame, photos or list within a minute: " + mesure.sortie)
                    .c_str());
            break;
        }
        state.SetIterationTime((mesure.photosMs - mesure.magasinMs) / 1e3);
        magasins.push_back(mesure.magasinMs);
        images.push_back(mesure.imageMs);
        premieres.push_back(mesure.photosMs);
        apresLeMagasin.push_back(mesure.photosMs - mesure.magasinMs);
        listes.push_back(mesure.listeMs);
        processeurs.push_back(mesure.processeurMs);
        processeursPhotos.push_back(mesure.processeurPhotosMs);
    }
    state.counters["photos_ms"] = mediane(apresLeMagasin);
    state.counters["magasin_ms"] = mediane(magasins);
    state.counters["image_ms"] = mediane(images);
    state.counters["premieres_ms"] = mediane(premieres);
    state.counters["liste_ms"] = mediane(listes);
    state.counters["cpu_photos_ms"] = mediane(processeursPhotos);
    state.counters["cpu_ms"] = mediane(processeurs);
}
BENCHMARK(BM_PremiereImageDuProgramme)
    ->ArgName("premier")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_ChercherDixParIdentifiant(benchmark::State& state)
{
    auto& bibliotheque = Bibliotheque100000::instance();
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), bibliotheque.magasin.configuration);
    std::mt19937 hasard(15);
    std::uniform_int_distribution<size_t> position(0, bibliotheque.identifiants.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        QSet<QUuid> dix;
        while (dix.size() < 10)
            dix.insert(bibliotheque.identifiants[position(hasard)]);
        state.ResumeTiming();
        auto photos = conteneur->mainContext().fetch<Photo>(dix);
        if (photos.size() != 10)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ChercherDixParIdentifiant)->Unit(benchmark::kMicrosecond);

void BM_CompterUnStatut(benchmark::State& state)
{
    auto conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), Bibliotheque100000::instance().magasin.configuration);
    const auto pret = PredicatDeRecherche::egal(QStringLiteral("statusRaw"), QStringLiteral("pret"));
    for (auto _ : state)
        if (conteneur->mainContext().fetchCount<Photo>(pret) != (nombreDePhotos + 2) / 3)
            state.SkipWithError("wrong count");
}
BENCHMARK(BM_CompterUnStatut)->Unit(benchmark::kMillisecond);

// One pass over every photo reading two properties through their accessors (observed, checked
// for the thread), as a sort or a pass of a view over the whole library does.
void BM_LireDeuxChampsDeToutes(benchmark::State& state)
{
    auto conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), Bibliotheque100000::instance().magasin.configuration);
    const auto photos = conteneur->mainContext().fetch<Photo>();
    if (photos.size() != nombreDePhotos)
        state.SkipWithError("wrong count");
    for (auto _ : state) {
        qint64 somme = 0;
        for (const auto& photo : photos)
            somme += photo->importedAt().toMSecsSinceEpoch() + photo->titre().size();
        benchmark::DoNotOptimize(somme);
    }
}
BENCHMARK(BM_LireDeuxChampsDeToutes)->Unit(benchmark::kMillisecond);

// An import saves 500 photos from its own context; the main thread then takes them in (merge,
// the library's list). Only the main thread's part is timed.
void BM_EnregistrementDImport_FilPrincipal(benchmark::State& state)
{
    MagasinTemporaire magasin(Bibliotheque100000::instance().magasin.configuration.chemin);
    auto& conteneur = magasin.conteneur;
    Bibliotheque bibliotheque(conteneur);
    int suivante = nombreDePhotos;
    for (auto _ : state) {
        state.PauseTiming();
        std::thread([&] {
            auto fond = conteneur->nouveauContexte();
            for (int i = 0; i < 500; ++i)
                fond->insert(photoRemplie(suivante++));
            fond->save();
        }).join();
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        if (bibliotheque.photos().size() != suivante)
            state.SkipWithError("the import did not reach the library");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnregistrementDImport_FilPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
