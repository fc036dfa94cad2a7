// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CheminsDesTests.h"

// The paths come from the build (tests/CMakeLists.txt).
const char* CheminsDesTests::programmeDuStandIn()
{
    return PICTAVO_STANDIN_PROGRAM;
}
// AutoriteDeTest.cpp hands this to bash as the script to run, followed by autorite() as its
// argument.
const char* CheminsDesTests::scriptDeLAutorite()
{
    return PICTAVO_TEST_CA_SCRIPT;
}
// Serves twice: as the script's target and, once the script has exited with 0, as the folder
// AutoriteDeTest::dossier() returns, decoded with QFile::decodeName.
const char* CheminsDesTests::autorite()
{
    return PICTAVO_TEST_CA_DIR;
}
const char* CheminsDesTests::scriptDesComptes()
{
    return PICTAVO_TEST_USER_SCRIPT;
}
const char* CheminsDesTests::fixtures()
{
    return PICTAVO_FIXTURES_DIR;
}
const char* CheminsDesTests::instantanes()
{
    return PICTAVO_SNAPSHOTS_DIR;
}
const char* CheminsDesTests::programme()
{
    return PICTAVO_PROGRAMME;
}
const char* CheminsDesTests::photosDeDemo()
{
    return PICTAVO_DEMO_PHOTOS;
}
const char* CheminsDesTests::entreeDeBureau()
{
    return PICTAVO_ENTREE_DE_BUREAU;
}
const char* CheminsDesTests::sources()
{
    return PICTAVO_SOURCES;
}
const char* CheminsDesTests::sansRemplacement()
{
    return PICTAVO_SANS_REMPLACEMENT;
}
