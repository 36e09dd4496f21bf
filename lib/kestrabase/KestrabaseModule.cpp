// The chemical database package's library file. The package's screens are not part of this version; the file
// is built beside the program so that an installation carries it, as the program checks.

extern "C" __attribute__((visibility("default"))) const char *KestrabaseVersion()
{
    return "7.2.9";
}
