// The program every layer is linked into on its own with the layers below
// it, to prove that it calls nothing above them. It is never run.
int main()
{
    return 0;
}
