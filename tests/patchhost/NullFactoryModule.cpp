// An editor module whose factory makes nothing: the host must refuse it.
extern "C" __attribute__((visibility("default"))) void* ardo5_factory()
{
    return nullptr;
}
